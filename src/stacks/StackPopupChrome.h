#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "platform/Geometry.h"
#include "stacks/StackGridLayout.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace wrenfold {

class StackPopupArrowModel;

// Whether a pop-up takes the colour scheme of the system or is always dark.
enum class StackPopupAppearance { followsAppearance, alwaysDark };

// The common frame of the grid pop-ups: the title at the top, a back button where one is wanted, an optional
// separator, an optional note of up to two lines, and the grid, which scrolls when it has more rows than are
// shown. The widget is the plate's content (W by H points, without the arrow); the backdrop draws the plate
// under it. The grid is any widget that draws its cells from its own top left corner, `columns` cells wide
// and as tall as all its rows; the chrome shows it through a viewport of the visible rows and scrolls it with
// the wheel. Main thread only.
class StackPopupChrome final : public QWidget {
public:
    // What the header and note show; texts are shown as they are.
    struct Header {
        std::string title;
        std::optional<std::string> note;
        bool showsBack = false;
        bool operator==(const Header&) const = default;
    };

    static constexpr double kNoteHeight = 36;

    StackPopupChrome(QWidget* grid, const StackPlateMetrics& plate, StackPopupAppearance appearance,
                     ColorScheme environment, QWidget* parent = nullptr);
    ~StackPopupChrome() override;

    // The plate's size without its arrow for a layout, with or without a note.
    static platform::Size contentSize(const StackPlateMetrics& plate, const StackGridLayout::Result& layout,
                                      bool hasNote);

    void setHeader(Header header);
    const Header& header() const { return header_; }
    void setLayout(const StackGridLayout::Result& layout);
    const StackGridLayout::Result& layout() const { return layout_; }
    void setEnvironmentScheme(ColorScheme scheme);
    // Dark when the pop-up is always dark, else the environment's scheme.
    ColorScheme effectiveScheme() const;
    // The model whose scroll generation resets the grid's scrolling; none: only the wheel moves it.
    void setArrow(StackPopupArrowModel* arrow);

    QWidget* grid() const { return grid_; }
    // Places in the plate, y down from its top left corner.
    QRectF titleRect() const;
    // The back button's clickable area and the glyph's box in it; empty without a back button.
    QRectF backButtonArea() const;
    QRectF backGlyphRect() const;
    // Empty without a separator or a note.
    QRectF separatorRect() const;
    QRectF noteRect() const;
    // The rows shown, with the scroller's gutter when the grid scrolls.
    QRectF scrollViewRect() const;
    double scrollOffset() const { return scrollOffset_; }
    void scrollTo(double offset);

    // A click on the back button.
    std::function<void()> onBack;
    // The plate's size changed (never called for the first size).
    std::function<void(platform::Size plate)> onContentSizeChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Viewport;
    class BackButton;

    void relayout();
    double maxScroll() const;

    StackPlateMetrics plate_;
    StackPopupAppearance appearance_;
    ColorScheme environment_;
    Header header_;
    StackGridLayout::Result layout_;
    platform::Size contentSize_;
    double scrollOffset_ = 0;
    QPointer<StackPopupArrowModel> arrow_;
    long long seenGeneration_ = 0;
    Viewport* viewport_ = nullptr;
    BackButton* backButton_ = nullptr;
    QPointer<QWidget> grid_;
};

} // namespace wrenfold
