#pragma once

#include "accessibility/AppTrackerWindowEligibility.h"
#include "accessibility/KeptWindowRead.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "model/SharedTable.h"

#include <memory>
#include <optional>
#include <vector>

namespace wrenfold {

// What the seat reconcile takes of a readable window read: its eligible windows in read order, and every
// window number it saw, eligible or not. Shared, so a kept read's are handed on without copying them.
struct EligibleRead {
    SharedTable<std::vector<AXWindowSnapshot>> windows;
    SharedTable<platform::WindowNumberSet> readWindowIDs;
};

// The verdicts on one application's last readable read, kept with it: while the read is the very same one,
// the application is judged as the same one and the window list says of the read's windows what it said
// (their alpha and layer), the policy would judge every window as before. At rest the frontmost poll and the
// pass's due reads hand the same kept read on again and again. A read made from the judged one, its windows
// carried over (`lineage`), has only its windows read anew, and those the list says anything new of, judged
// again. Main thread only.
class KeptEligibleWindows {
public:
    // The read's eligible windows and the numbers it saw; `read` holds a read that succeeded.
    const EligibleRead& of(const AppTrackerWindowEligibility& eligibility, const SharedWindowRead& read,
                           const KeptWindowRead::Lineage* lineage,
                           const AppTrackerWindowEligibility::Application& application,
                           const SharedCGWindowSnapshot& cgSnapshot);

private:
    // What the window list says of one read window that the policy looks at.
    struct ListedFacts {
        std::optional<double> alpha;
        bool isBelowNormalLayer = false;
        bool operator==(const ListedFacts&) const = default;
    };
    static std::vector<ListedFacts> listedFacts(const AXWindowReadResult& read,
                                                const AppTrackerCGWindowSnapshot& cgSnapshot);
    bool judged(const SharedWindowRead& read, const AppTrackerWindowEligibility::Application& application,
                const SharedCGWindowSnapshot& cgSnapshot);
    // Whether `read` is made from the read judged last, for the same application: its carried windows keep
    // their verdicts where the list says the same of them.
    bool isMadeFromJudged(const KeptWindowRead::Lineage* lineage,
                          const AppTrackerWindowEligibility::Application& application) const;

    // Not kept alive here: a read that went is never handed back, and its place is not taken by another.
    std::weak_ptr<const AXWindowReadResult> read_;
    std::optional<AppTrackerWindowEligibility::Application> application_;
    SharedCGWindowSnapshot::Reference capture_;
    std::vector<ListedFacts> facts_;
    // Each window's verdict, in read order.
    std::vector<bool> verdicts_;
    EligibleRead eligible_;
};

} // namespace wrenfold
