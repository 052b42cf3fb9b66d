#pragma once
// A skin model built from a model document by a model factory on a parser of its own, for the
// tests of the model elements: objects are reached through the model's typed lookups.

#include "SkinEngine/Support/SkinTestSupport.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

#include <memory>
#include <string>

namespace SkinTest {

class CModelDocument {
public:
    explicit CModelDocument(Wexel::System::ITimerProvider *timers = nullptr,
                            Wexel::System::IThreadInvoker *invoker = nullptr)
        : m_parser(m_log), m_model(std::make_unique<Wexel::AppEngine::CSkinModel>(timers, invoker, &m_log)),
          m_factory(std::make_unique<Wexel::AppEngine::CSkinModelFactory>(&m_log, &m_parser, m_model.get(), nullptr)) {}
    CModelDocument(const CModelDocument &) = delete;
    CModelDocument &operator=(const CModelDocument &) = delete;
    // The factory goes before the model, which goes before the parser and the log.
    ~CModelDocument() {
        m_factory.reset();
        m_model.reset();
    }

    // Parses "<MODEL>content</MODEL>" (with a pre-parse pass when asked); the model is built at
    // the end of MODEL. The result is the parse's.
    bool Load(const std::string &content, bool prePass = false) {
        return m_factory->ParseModelText(("<MODEL>" + content + "</MODEL>").c_str(), prePass);
    }

    const Wexel::AppEngine::IConstAppObjectsDictionary &Objects() const { return m_model->GetObjectsDictionary(); }
    Wexel::DataModel::Objects::ICaptureParam &Param(const char *id) const { return *Objects().GetParam(id, false); }
    bool Has(const char *id) const { return Objects().Find(id) != nullptr; }

    CLog &Log() { return m_log; }
    Wexel::AppEngine::CSkinModel &Model() { return *m_model; }
    Wexel::AppEngine::CSkinModelFactory &Factory() { return *m_factory; }
    Wexel::AppEngine::CSkinParser &Parser() { return m_parser; }

private:
    CLog m_log;
    Wexel::AppEngine::CSkinParser m_parser;
    std::unique_ptr<Wexel::AppEngine::CSkinModel> m_model;
    std::unique_ptr<Wexel::AppEngine::CSkinModelFactory> m_factory;
};

} // namespace SkinTest
