#pragma once

#include "Wexel/Core/Events/AtomicValue.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"

namespace Wexel::DataModel::Objects {

// The parameter capture object shared by the host's threads, the editor and the plug-in: its
// events may be subscribed to and fired from several threads at once (each event runs its
// listeners under its own lock, in the firing thread), and its number and gesture flag are read
// and written without a lock. Listeners must not wait for another thread that uses the same event.
class CMTCaptureParam : public TCaptureObject<IConstParamInfo, CParamInfo, System::CMTEventProvider,
                                              Core::TAtomicValue<double, System::CMTEventProvider, ParamFloatEquals>> {
public:
    explicit CMTCaptureParam(Core::ILock *lock = nullptr) : TCaptureObject(lock) {}
    CMTCaptureParam(const CMTCaptureParam &other) = default;

protected:
    void StoreValue(double value) override;
};

} // namespace Wexel::DataModel::Objects
