#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::AppEngine {

// What a skin says of itself in its SKIN element (name, author, comment, the language version it
// was written for and the engine's), and whether its load report shows information and warnings.
class ISkinInfo {
public:
    virtual void SetAuthor(const char *text) = 0;
    virtual void SetComment(const char *text) = 0;
    virtual void SetName(const char *text) = 0;
    virtual void SetLanguageVersion(const char *text) = 0;
    virtual void SetEngineLanguageVersion(const char *text) = 0;
    virtual void SetShowInfo(bool show) = 0;
    virtual void SetShowWarnings(bool show) = 0;
    virtual ~ISkinInfo() = default;
};

// The record of it that the skin widgets keep.
class CSkinInfo : public virtual ISkinInfo {
public:
    const char *GetAuthor() const { return m_author.GetCString(); }
    const char *GetComment() const { return m_comment.GetCString(); }
    const char *GetName() const { return m_name.GetCString(); }
    const char *GetLanguageVersion() const { return m_languageVersion.GetCString(); }
    const char *GetEngineLanguageVersion() const { return m_engineLanguageVersion.GetCString(); }
    bool ShowsInfo() const { return m_showInfo; }
    bool ShowsWarnings() const { return m_showWarnings; }

    void SetAuthor(const char *text) override { m_author = text; }
    void SetComment(const char *text) override { m_comment = text; }
    void SetName(const char *text) override { m_name = text; }
    void SetLanguageVersion(const char *text) override { m_languageVersion = text; }
    void SetEngineLanguageVersion(const char *text) override { m_engineLanguageVersion = text; }
    void SetShowInfo(bool show) override { m_showInfo = show; }
    void SetShowWarnings(bool show) override { m_showWarnings = show; }

private:
    Core::CString m_author;
    Core::CString m_comment;
    Core::CString m_name;
    Core::CString m_languageVersion;
    Core::CString m_engineLanguageVersion;
    bool m_showInfo = false;
    bool m_showWarnings = true;
};

} // namespace Wexel::AppEngine
