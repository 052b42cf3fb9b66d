/*
 * Gives scripts objects that stand for capture parameters, strings, curves, surfaces and actions,
 * each tied at construction to a CASProxyBlock and one data-model object. Operators on parameters
 * and strings are built from two primitives: a getter that fetches the current value, and in the
 * writable classes a private Set that takes the finished result. Compound assignments therefore
 * read first and write second. Disconnect cuts a proxy off from its object by clearing the
 * pointer, while the proxy itself lives on.
 */
#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/SkinEngine/Script/ASProxyBase.h"

#include <string>

namespace Wexel::DataModel::Objects {
// Only pointers to it appear here, so a declaration is enough; code that calls through one needs
// the full type.
class IConstAction;
}

namespace Wexel::AppEngineAngelScript {

// The proxies of values: each read-only proxy reads its object, each writable one derives from
// the read-only proxy of its type and writes through the writable interface of the same object.
// A write is a plain set of the value, never a capture: the object notifies its change itself.
// Values are read at each operation; nothing is cached.

class CASConstCaptureParamProxy : public CASProxyBase {
public:
    CASConstCaptureParamProxy(CASProxyBlock &block, const DataModel::Objects::IConstCaptureParam *param);
    // Clears the pointer and releases nothing.
    void Disconnect() override { m_constParam = nullptr; }

    // The operators below and the writable proxy's compound assignments all read through here, so
    // a change to its result reaches each of them.
    double GetValue() const;
    double Add(double x) const { return GetValue() + x; }
    double Subtract(double x) const { return GetValue() - x; }
    double Multiply(double x) const { return GetValue() * x; }
    double Divide(double x) const { return GetValue() / x; }

private:
    const DataModel::Objects::IConstCaptureParam *m_constParam;
};

class CASCaptureParamProxy : public CASConstCaptureParamProxy {
public:
    CASCaptureParamProxy(CASProxyBlock &block, DataModel::Objects::ICaptureParam *param);
    // Two pointers lead to the object in this class, the private one of the base and m_param, so
    // the base's override alone would leave m_param set.
    void Disconnect() override;

    CASCaptureParamProxy &Assign(double x) { return Set(x); }
    CASCaptureParamProxy &AssignBool(bool on) { return Set(on ? 1.0 : 0.0); }
    // With the value at 4 this calls Set(5) and returns Set's reference; the old 4 is not kept for
    // the surrounding expression.
    CASCaptureParamProxy &PostIncrement() { return Set(GetValue() + 1); }
    CASCaptureParamProxy &PostDecrement() { return Set(GetValue() - 1); }
    CASCaptureParamProxy &AddAssign(double x) { return Set(GetValue() + x); }
    CASCaptureParamProxy &SubtractAssign(double x) { return Set(GetValue() - x); }
    CASCaptureParamProxy &MultiplyAssign(double x) { return Set(GetValue() * x); }
    CASCaptureParamProxy &DivideAssign(double x) { return Set(GetValue() / x); }

private:
    CASCaptureParamProxy &Set(double value);

    DataModel::Objects::ICaptureParam *m_param;
};

class CASConstCaptureStringProxy : public CASProxyBase {
public:
    CASConstCaptureStringProxy(CASProxyBlock &block, const DataModel::Objects::IConstCaptureString *text);
    void Disconnect() override { m_constString = nullptr; }

    std::string GetText() const;
    // Taking the read-only base lets a writable proxy stand on either side; the result is a new
    // string and neither operand changes.
    std::string Concatenate(const CASConstCaptureStringProxy &other) const { return GetText() + other.GetText(); }
    std::string ConcatenateText(const std::string &text) const { return GetText() + text; }

private:
    const DataModel::Objects::IConstCaptureString *m_constString;
};

class CASCaptureStringProxy : public CASConstCaptureStringProxy {
public:
    CASCaptureStringProxy(CASProxyBlock &block, DataModel::Objects::ICaptureString *text);
    void Disconnect() override;

    CASCaptureStringProxy &AssignText(const std::string &text) { return Set(text); }
    CASCaptureStringProxy &Assign(const CASConstCaptureStringProxy &other) { return Set(other.GetText()); }
    CASCaptureStringProxy &AppendText(const std::string &text) { return Set(GetText() + text); }
    // Both texts are read into a temporary before Set runs, so appending a proxy to itself is well
    // defined: "ab" becomes "abab".
    CASCaptureStringProxy &Append(const CASConstCaptureStringProxy &other) { return Set(GetText() + other.GetText()); }

private:
    CASCaptureStringProxy &Set(const std::string &text);

    DataModel::Objects::ICaptureString *m_string;
};

class CASConstCaptureCurveProxy : public CASProxyBase {
public:
    CASConstCaptureCurveProxy(CASProxyBlock &block, const DataModel::Objects::IConstCaptureCurve *curve);
    void Disconnect() override { m_constCurve = nullptr; }

    double Compute(double x) const;
    // Null once Disconnect has run, so callers must be ready for that. The field is private, so
    // derived proxies need this getter too.
    const DataModel::Objects::IConstCaptureCurve *GetConstCurve() const { return m_constCurve; }

private:
    const DataModel::Objects::IConstCaptureCurve *m_constCurve;
};

class CASCaptureCurveProxy : public CASConstCaptureCurveProxy {
public:
    CASCaptureCurveProxy(CASProxyBlock &block, DataModel::Objects::ICaptureCurve *curve);
    void Disconnect() override;

    CASCaptureCurveProxy &Assign(const CASConstCaptureCurveProxy &other);

private:
    DataModel::Objects::ICaptureCurve *m_curve;
};

class CASConstCaptureSurfaceProxy : public CASProxyBase {
public:
    CASConstCaptureSurfaceProxy(CASProxyBlock &block, const DataModel::Objects::IConstCaptureSurface *surface);
    void Disconnect() override { m_constSurface = nullptr; }

    double Compute(double x, double y) const;
    // Null after Disconnect, as with the curve's getter.
    const DataModel::Objects::IConstCaptureSurface *GetConstSurface() const { return m_constSurface; }

private:
    const DataModel::Objects::IConstCaptureSurface *m_constSurface;
};

class CASCaptureSurfaceProxy : public CASConstCaptureSurfaceProxy {
public:
    CASCaptureSurfaceProxy(CASProxyBlock &block, DataModel::Objects::ICaptureSurface *surface);
    void Disconnect() override;

    CASCaptureSurfaceProxy &Assign(const CASConstCaptureSurfaceProxy &other);

private:
    DataModel::Objects::ICaptureSurface *m_surface;
};

class CASConstActionProxy : public CASProxyBase {
public:
    CASConstActionProxy(CASProxyBlock &block, DataModel::Objects::IConstAction *action);
    void Disconnect() override { m_action = nullptr; }

    void Call();

private:
    // Not a pointer to const, unlike the read-only proxies above, and Call is not a const method
    // either.
    DataModel::Objects::IConstAction *m_action;
};

} // namespace Wexel::AppEngineAngelScript
