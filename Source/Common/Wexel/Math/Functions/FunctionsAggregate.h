#pragma once

#include "Wexel/Core/Containers/Count.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Math/Functions/FunctionList.h"

namespace Wexel::Math {

// An ordered list of functions, owned (flag 1) or borrowed (any other flag), on which the n-ary
// operations and the composition are built. Null entries are legal everywhere. Copies own clones;
// a read never changes or deletes a borrowed function: the aggregate first takes clones of them.
template <class T> class TNFunctionsAggregate : public virtual T, public virtual Containers::ICount {
public:
    explicit TNFunctionsAggregate(int count = 0, int owned = 0) : m_owned(owned) {
        m_functions.SetSize(count < 0 ? 0 : count, true);
        for (int i = 0; i < m_functions.GetCount(); ++i)
            m_functions[i] = nullptr;
    }

    TNFunctionsAggregate(const TNFunctionsAggregate &other) : m_owned(1) { CopyClones(other); }

    TNFunctionsAggregate &operator=(const TNFunctionsAggregate &other) {
        if (this != &other) {
            RemoveAll();
            m_owned = 1;
            CopyClones(other);
        }
        return *this;
    }

    ~TNFunctionsAggregate() override { RemoveAll(); }

    TNFunctionsAggregate *Clone() const override = 0;

    int GetCount() const override { return m_functions.GetCount(); }

    // Entries dropped by shrinking are deleted when owned; entries added by growing are null.
    void SetCount(int count) override {
        if (count < 0)
            count = 0;
        const int current = m_functions.GetCount();
        if (count == current)
            return;
        for (int i = count; i < current; ++i)
            Release(i);
        m_functions.SetSize(count, true);
        for (int i = current; i < count; ++i)
            m_functions[i] = nullptr;
    }

    // Indices outside the list are ignored.
    void SetFunction(int index, const T *function) {
        if (index < 0 || index >= m_functions.GetCount())
            return;
        if (m_functions[index] != function)
            Release(index);
        m_functions[index] = function;
    }

    const T *GetFunction(int index) const {
        return index >= 0 && index < m_functions.GetCount() ? m_functions[index] : nullptr;
    }

    int GetOwnership() const { return m_owned; }

    void RemoveAll() {
        for (int i = 0; i < m_functions.GetCount(); ++i)
            Release(i);
        m_functions.SetSize(0, true);
    }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

protected:
    typedef Core::TDynamicVector<const T *, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> FunctionList;

    bool IsOwner() const { return m_owned == 1; }

    FunctionList m_functions;

private:
    void Release(int index) {
        if (IsOwner())
            delete m_functions[index];
        m_functions[index] = nullptr;
    }

    void CopyClones(const TNFunctionsAggregate &other) {
        const int count = other.m_functions.GetCount();
        m_functions.SetSize(count, true);
        for (int i = 0; i < count; ++i)
            m_functions[i] = other.m_functions[i] ? other.m_functions[i]->Clone() : nullptr;
    }

    // From here on the aggregate owns its entries: borrowed ones are replaced by clones.
    void TakeOwnership() {
        if (IsOwner())
            return;
        for (int i = 0; i < m_functions.GetCount(); ++i)
            if (m_functions[i])
                m_functions[i] = m_functions[i]->Clone();
        m_owned = 1;
    }

    int m_owned;
};

template <class T> bool TNFunctionsAggregate<T>::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return WriteFunctionList<T>(stream, "functions", "item", m_functions.GetData(), m_functions.GetCount());
}

template <class T> bool TNFunctionsAggregate<T>::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    if (differential)
        TakeOwnership();

    // Owned functions are read in place when the stored type matches.
    TFunctionListReader<T> list(m_functions.GetCount());
    if (IsOwner())
        for (int i = 0; i < m_functions.GetCount(); ++i)
            list.Seed(i, const_cast<T *>(m_functions[i]));
    if (!list.Read(stream, "functions", "item")) {
        if (differential)
            return true;
        RemoveAll();
        return false;
    }

    // Entries kept from before (null items) are owned from now on, like everything read.
    TakeOwnership();
    const int count = list.GetCount();
    SetCount(count);
    for (int i = 0; i < count; ++i)
        if (T *read = list.GetResult(i))
            SetFunction(i, read);
    return true;
}

} // namespace Wexel::Math
