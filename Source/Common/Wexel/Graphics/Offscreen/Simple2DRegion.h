#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HRGN__;

namespace Wexel::Graphics {

// A GDI region with what the paint path needs of its update area and clip.
class ISimple2DRegion {
public:
    // (0, 0, 0, 0) when the region has none.
    virtual Core::C2DRectangle &GetBoundingBox(Core::C2DRectangle &box) const = 0;
    virtual bool IsEmpty() const = 0;
    // An independent copy, owned by the caller.
    virtual ISimple2DRegion *Clone() const = 0;
    virtual void IntersectWithRectangle(const Core::C2DRectangle &rectangle) = 0;
    virtual void Offset(const Core::C2DPoint &offset) = 0;
    // The bounding box of the region's part within the rectangle; the region is unchanged.
    virtual Core::C2DRectangle &GetIntersectionBox(Core::C2DRectangle &box,
                                                   const Core::C2DRectangle &rectangle) const = 0;
    virtual ~ISimple2DRegion() = default;
};

class CSimple2DRegion : public virtual ISimple2DRegion {
public:
    explicit CSimple2DRegion(const Core::C2DRectangle &rectangle);
    CSimple2DRegion(const CSimple2DRegion &) = delete;
    CSimple2DRegion &operator=(const CSimple2DRegion &) = delete;
    ~CSimple2DRegion() override;

    Core::C2DRectangle &GetBoundingBox(Core::C2DRectangle &box) const override;
    bool IsEmpty() const override;
    ISimple2DRegion *Clone() const override;
    void IntersectWithRectangle(const Core::C2DRectangle &rectangle) override;
    void Offset(const Core::C2DPoint &offset) override;
    Core::C2DRectangle &GetIntersectionBox(Core::C2DRectangle &box, const Core::C2DRectangle &rectangle) const override;

    HRGN__ *GetHandle() const { return m_region; }

private:
    HRGN__ *m_region;
};

} // namespace Wexel::Graphics
