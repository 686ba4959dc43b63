#pragma once

#include <QImage>
#include <QRectF>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

class QPainter;

namespace wrenfold {

// Whatever paints a surface, called while it is drawn: a reference to it, without the allocation a
// std::function of a capturing lambda makes on every chip of every paint.
// One that takes the bounds too draws the surface within whichever bounds it is given (a stretched surface
// is rendered at its rest bounds); one that does not draws within the bounds it was drawn for.
class SurfacePainter {
public:
    // Implicit, so a lambda is passed as it stands.
    template <class Paint>
    requires(!std::is_same_v<std::remove_cvref_t<Paint>, SurfacePainter>) SurfacePainter(const Paint& paint)
        : paint_(&paint), call_([](const void* target, QPainter& painter, const QRectF& bounds) {
              if constexpr (std::is_invocable_v<const Paint&, QPainter&, const QRectF&>) {
                  (*static_cast<const Paint*>(target))(painter, bounds);
              } else {
                  (*static_cast<const Paint*>(target))(painter);
              }
          }) {}
    void operator()(QPainter& painter, const QRectF& bounds) const { call_(paint_, painter, bounds); }

private:
    const void* paint_;
    void (*call_)(const void*, QPainter&, const QRectF&);
};

// Chip surfaces (the pill with its rim, the icon, a fading pill's rim) rendered once into device-pixel images
// and drawn again from them while nothing they show changes: antialiased fills are most of a row's paint, and
// Qt's raster engine spreads the larger ones over worker threads and then waits on them. An image is kept for
// the exact device geometry it was rendered at (size, scale and sub-pixel offset), so a drawn surface has the
// pixels the direct paint would have; a new geometry of some content replaces those the same paint did not
// draw. Bounded in bytes; emptied when the theme or the device scale changes, and surfaces unused for a while
// are dropped.
class ChipSurfaceCache {
public:
    static constexpr qsizetype kByteBudget = 32 * 1024 * 1024;
    static constexpr std::uint64_t kIdlePaints = 120;

    // What a surface shows besides its geometry: its kind and whatever colours and states it is drawn with.
    using Content = std::array<std::uint64_t, 4>;

    // Paints `render` (which draws only inside `bounds`, in the painter's coordinates, and only from
    // `content` and `bounds`) through a kept image; paints it directly where an image cannot reproduce it
    // (a rotated or skewed painter, another composition mode, or a translucent painter, whose opacity
    // applies to each fill of a surface on its own) or the budget is spent.
    void draw(QPainter& painter, const QRectF& bounds, const void* theme, const Content& content,
              SurfacePainter render);
    // As `draw`, for a surface that is one fill (a rim): a translucent painter's opacity applies to it as a
    // whole, so its image is drawn at that opacity too. A fading surface then keeps one image, rendered
    // opaque, instead of being rasterised at every opacity it passes through; the image goes at the end of
    // the first paint that does not draw it, as the fade is then over.
    void drawOneFill(QPainter& painter, const QRectF& bounds, const void* theme, const Content& content,
                     SurfacePainter render);
    // A surface the same along x but within `ends` of its two sides (a pill), whose width moves, drawn at
    // `bounds` from the image kept of it at `restBounds` (its place at rest: the same left, top and height):
    // the image's two halves go to the two sides and its middle column fills what lies between, or the
    // halves overlap in the middle. So a pill whose label box grows or shrinks keeps one image, the one it
    // comes to rest as. Drawn as `draw` does (rendered at `bounds`) where the width differs by other than
    // whole device pixels or the halves would cover the ends.
    void drawStretched(QPainter& painter, const QRectF& bounds, const QRectF& restBounds, double ends,
                       const void* theme, const Content& content, SurfacePainter render);
    // One paint of the row is over: surfaces it and the ones before it left unused long enough are dropped.
    void endPaint();

    std::size_t size() const { return surfaces_.size(); }

private:
    struct Key {
        Content content;
        // The device geometry: scale, the bounds' sub-pixel offset and size.
        std::array<double, 6> geometry;
        auto operator<=>(const Key&) const = default;
    };
    struct Surface {
        QImage image;
        std::uint64_t lastPaint = 0;
        // How many paints in a row may leave it undrawn before it goes.
        std::uint64_t idlePaints = kIdlePaints;
    };
    // The kept image of the surface at `bounds` with the device pixel its top left lands on, rendered now if
    // there is none (and then kept while at most `idlePaints` paints in a row leave it undrawn); none where
    // it is painted directly instead.
    const Surface* surface(QPainter& painter, const QRectF& bounds, const void* theme, const Content& content,
                           SurfacePainter render, QPoint& origin, std::uint64_t idlePaints = kIdlePaints);
    // Draws the surface from its kept image (see `surface`), or paints it directly without `idlePaints`,
    // where an image cannot stand for it.
    void drawKept(QPainter& painter, const QRectF& bounds, const void* theme, const Content& content,
                  SurfacePainter render, std::optional<std::uint64_t> idlePaints);

    std::map<Key, Surface> surfaces_;
    // Content rendered anew in the current paint. A chip whose size or sub-pixel place animates asks for a
    // new image on every frame: at the paint's end, the images of such content that the paint did not draw
    // are its earlier frames, and go, so an animation keeps one image instead of filling the budget (and
    // the heap) with frames it never draws again.
    std::set<Content> renderedThisPaint_;
    qsizetype bytes_ = 0;
    std::uint64_t paint_ = 0;
    const void* theme_ = nullptr;
    double deviceScale_ = 0;
};

} // namespace wrenfold
