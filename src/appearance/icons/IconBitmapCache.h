#pragma once

#include "appearance/icons/IconImage.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace wrenfold {

// Application icons and a few named images as single bitmaps of exactly the requested pixel size, kept by
// name, pixel size and appearance. One instance per process, used on the main thread. Bounded by emptying
// it when a new bitmap would be the 257th.
class IconBitmapCache {
public:
    // Where a missing bitmap's source image comes from. `appearance` is the name of the appearance the
    // bitmap is drawn under (nothing without one), for images that look different in light and dark.
    using Appearance = std::optional<std::string>;
    struct Sources {
        std::function<IconImage(const std::string& bundleIdentifier)> appIcon;
        // An empty image when there is none of that name.
        std::function<IconImage(const std::string& name, const Appearance& appearance)> namedImage;
        std::function<IconImage(const Appearance& appearance)> ejectImage;
    };
    struct Request {
        Appearance appearance;
        bool exactSize = false;
        double pointSize = 0;
        double scale = 1;
    };

    static constexpr std::size_t kCapacity = 256;

    explicit IconBitmapCache(Sources sources) : sources_(std::move(sources)) {}

    IconImage appIconBitmap(const std::string& bundleIdentifier, const Request& request);
    IconImage namedImageBitmap(const std::string& name, const Request& request);
    // `name` is the key the caller chooses for the eject image ("eject" for the Trash chip).
    IconImage ejectIconBitmap(const std::string& name, const Request& request);

    // One bitmap of max(1, round(pointSize × scale)) pixels square, sRGB premultiplied RGBA, drawn from the
    // best representation with high-quality interpolation; nothing when there is no representation to draw.
    static std::optional<IconImage> rasterize(const IconImage& image, double pointSize, double scale);

    // Drops every bitmap of that name (an application whose icon changed) with its rendered sizes.
    void invalidate(const std::string& name);

private:
    using Key = std::tuple<std::string, int, std::string>; // name, pixels, appearance name

    IconImage lookupOrRender(const std::string& name, const Request& request,
                             const std::function<IconImage()>& source);
    static std::string sizeKey(const std::string& name, const std::string& appearance) {
        return name + "|" + appearance;
    }

    Sources sources_;
    std::map<Key, IconImage> bitmaps_;
    std::map<std::string, std::vector<int>> renderedSizes_;
};

} // namespace wrenfold
