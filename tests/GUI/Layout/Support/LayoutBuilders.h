// Groups of leaves for the layout tests, described in a line of a table: the group's type, margins,
// spacing and explicit size, and each child's natural size with the options and limits it gets.
#pragma once

#include "Wexel/GUI/Layout/GroupLayoutCell.h"

#include "GUI/Layout/Support/TestLeafCell.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace LayoutTest {

using ChildSetup = std::function<void(CTestLeafCell &, Wexel::Layout::CLayoutOptions &)>;

struct ChildShape {
    int width;
    int height;
    // Runs before the leaf is added; when null, the leaf keeps the default options and limits.
    ChildSetup setup = nullptr;
};

struct GroupShape {
    int layoutType;
    int hMargin;
    int vMargin;
    int spacing;
    // A negative component: that dimension follows the needed size.
    Wexel::Core::C2DSize explicitSize{-1, -1};
    // Runs on the group before it has children, while automatic layout is still off.
    std::function<void(Wexel::Layout::CGroupLayoutCell &)> setup = nullptr;
};

// The value is captured by copy, because the returned function runs after this call and its
// parameter are gone.
inline ChildSetup Flex(float flex) {
    return [flex](CTestLeafCell &, Wexel::Layout::CLayoutOptions &options) { options.SetFlex(flex); };
}
// Works on the cell, not on the options: being displayed is the leaf's own state, as is the
// minimum size below.
inline ChildSetup Hidden() {
    return [](CTestLeafCell &cell, Wexel::Layout::CLayoutOptions &) { cell.SetDisplay(false); };
}
inline ChildSetup At(int hPosition, int vPosition) {
    return [hPosition, vPosition](CTestLeafCell &, Wexel::Layout::CLayoutOptions &options) {
        options.SetHPosition(hPosition);
        options.SetVPosition(vPosition);
    };
}
// Leaves the horizontal position unset, which differs from setting it to 0.
inline ChildSetup AtV(int vPosition) {
    return [vPosition](CTestLeafCell &, Wexel::Layout::CLayoutOptions &options) { options.SetVPosition(vPosition); };
}
inline ChildSetup AtH(int hPosition) {
    return [hPosition](CTestLeafCell &, Wexel::Layout::CLayoutOptions &options) { options.SetHPosition(hPosition); };
}
// 0 is left or top, 1 the centre, 2 right or bottom.
inline ChildSetup Aligned(int hAlign, int vAlign) {
    return [hAlign, vAlign](CTestLeafCell &, Wexel::Layout::CLayoutOptions &options) {
        options.SetHAlign(hAlign);
        options.SetVAlign(vAlign);
    };
}
// Pass -1 for a dimension that is to have no fraction.
inline ChildSetup Fractions(float width, float height) {
    return [width, height](CTestLeafCell &, Wexel::Layout::CLayoutOptions &options) {
        options.SetWidthFraction(width);
        options.SetHeightFraction(height);
    };
}
inline ChildSetup Minimum(int width, int height) {
    return [width, height](CTestLeafCell &cell, Wexel::Layout::CLayoutOptions &) {
        cell.SetMinSize(Wexel::Core::C2DSize(width, height));
    };
}
// Applies the setups in the order given, so a later one overrides what an earlier one set.
inline ChildSetup All(std::initializer_list<ChildSetup> setups) {
    // Copied to a vector because the array behind an initializer list dies with the caller's
    // expression, while the returned function lives on.
    std::vector<ChildSetup> all(setups);
    return [all](CTestLeafCell &cell, Wexel::Layout::CLayoutOptions &options) {
        for (const ChildSetup &setup : all)
            setup(cell, options);
    };
}

// The group with its leaves (owned by it), built with automatic layout off and then switched on:
// laid out once at (0, 0).
class CBuiltGroup {
public:
    // A negative explicit component is passed on as 0 and turned into an automatic dimension.
    // Explicit {-1, 100} gives the size (0, 100) with automatic width and a fixed height of 100.
    CBuiltGroup(const GroupShape &shape, const std::vector<ChildShape> &children)
        : group(Wexel::Core::C2DSize(shape.explicitSize.width < 0 ? 0 : shape.explicitSize.width,
                                     shape.explicitSize.height < 0 ? 0 : shape.explicitSize.height),
                shape.hMargin, shape.vMargin, shape.spacing, shape.layoutType) {
        group.SetAutoWidth(shape.explicitSize.width < 0);
        group.SetAutoHeight(shape.explicitSize.height < 0);
        if (shape.setup)
            shape.setup(group);
        for (const ChildShape &child : children) {
            auto *leaf = new CTestLeafCell(child.width, child.height);
            Wexel::Layout::CLayoutOptions options;
            if (child.setup)
                child.setup(*leaf, options);
            // The last argument, 1, hands the leaf to the group, which deletes it.
            group.AddCell(leaf, options, 1);
            // Plain pointers in the order of the shapes, hidden leaves included; they are valid
            // while the group keeps its cells.
            leaves.push_back(leaf);
        }
        // Comes last so that the children are measured together instead of after each added cell.
        group.SetAutoLayout(true);
    }

    Wexel::Core::C2DSize Size() const {
        Wexel::Core::C2DSize size;
        group.GetSize(size);
        return size;
    }

    Wexel::Layout::CGroupLayoutCell group;
    std::vector<CTestLeafCell *> leaves;
};

} // namespace LayoutTest
