#pragma once

#include "Wexel/DataModel/Controls/ParamViewerConfig.h"
#include "Wexel/DataModel/GUIWidgets/GridGraphics.h"
#include "Wexel/DataModel/GUIWidgets/RulerGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// The grid of the skins (GRID): the lines of two parameter axes behind a graph. It takes no input.
class CGUIGrid : public GUI::CLightWidget {
public:
    CGUIGrid(const Objects::IConstParamInfo &x, const Objects::IConstParamInfo &y);
    ~CGUIGrid() override;

    Controls::CParamViewerConfig &GetXConfig() { return m_x; }
    Controls::CParamViewerConfig &GetYConfig() { return m_y; }
    CGridGraphics &GetGridGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    Controls::CParamViewerConfig m_x;
    Controls::CParamViewerConfig m_y;
    CGridGraphics m_graphics;
};

// The ruler of the skins (RULER): the values of one parameter axis as labels beside a graph. It
// takes no input.
class CGUIRuler : public GUI::CLightWidget {
public:
    explicit CGUIRuler(const Objects::IConstParamInfo &info);
    ~CGUIRuler() override;

    Controls::CParamViewerConfig &GetConfig() { return m_config; }
    CGUIRulerGraphics &GetRulerGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    Controls::CParamViewerConfig m_config;
    CGUIRulerGraphics m_graphics;
};

} // namespace Wexel::DataModel::GUIWidgets
