#pragma once

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Constant.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"

namespace Wexel::Math {

// Two operands of one kind joined by a function of two variables: combineFunction(func1, func2).
// The formula builders make one per two-operand operator. One flag tells whether the combination
// owns all three members (1) or borrows them; members are never null. A read never changes or
// deletes a borrowed member: the combination first takes clones of what it keeps.
template <class T> class TNFunctionsCombination : public virtual T {
public:
    TNFunctionsCombination(const T *func1, const T *func2, const IBinaryFunction *combineFunction, int owned)
        : m_func1(func1), m_func2(func2), m_combineFunction(combineFunction), m_owned(owned) {}

    TNFunctionsCombination(const TNFunctionsCombination &other)
        : m_func1(other.m_func1->Clone()), m_func2(other.m_func2->Clone()),
          m_combineFunction(other.m_combineFunction->Clone()), m_owned(1) {}

    TNFunctionsCombination &operator=(const TNFunctionsCombination &) = delete;

    ~TNFunctionsCombination() override {
        if (m_owned == 1) {
            delete m_func1;
            delete m_func2;
            delete m_combineFunction;
        }
    }

    // A new operand for a member that a full stream does not hold, owned by the caller.
    virtual T *CreateDefaultOperand() const = 0;

    const T &GetFunc1() const { return *m_func1; }
    const T &GetFunc2() const { return *m_func2; }
    const IBinaryFunction &GetCombineFunction() const { return *m_combineFunction; }
    int GetOwnership() const { return m_owned; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        bool ok = stream.WriteObject("func1", Serialization::CTypeSerializer(m_func1));
        ok = stream.WriteObject("func2", Serialization::CTypeSerializer(m_func2)) && ok;
        ok = stream.WriteObject("combineFunction", Serialization::CTypeSerializer(m_combineFunction)) && ok;
        return ok;
    }

    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        const bool differential = stream.IsDifferential();
        if (differential && m_owned != 1)
            TakeOwnership();
        const bool wasOwned = m_owned == 1;

        T *func1 = wasOwned ? const_cast<T *>(m_func1) : nullptr;
        T *func2 = wasOwned ? const_cast<T *>(m_func2) : nullptr;
        IBinaryFunction *combine = wasOwned ? const_cast<IBinaryFunction *>(m_combineFunction) : nullptr;
        const bool read1 = ReadMember("func1", stream, &func1);
        if (!read1 && !differential)
            func1 = CreateDefaultOperand();
        const bool read2 = ReadMember("func2", stream, &func2);
        if (!read2 && !differential)
            func2 = CreateDefaultOperand();
        const bool readCombine = ReadMember("combineFunction", stream, &combine);
        if (!readCombine && !differential)
            combine = GetSharedAverageFunction().Clone();

        if (wasOwned) {
            DeleteReplaced(m_func1, func1);
            DeleteReplaced(m_func2, func2);
            DeleteReplaced(m_combineFunction, combine);
        } else {
            // Members stored as null stay, as the combination's own clones.
            if (!func1)
                func1 = m_func1->Clone();
            if (!func2)
                func2 = m_func2->Clone();
            if (!combine)
                combine = m_combineFunction->Clone();
            m_owned = 1;
        }
        if (func1)
            m_func1 = func1;
        if (func2)
            m_func2 = func2;
        if (combine)
            m_combineFunction = combine;
        return (read1 && read2 && readCombine) || differential;
    }

protected:
    const T *m_func1;
    const T *m_func2;
    const IBinaryFunction *m_combineFunction;

private:
    template <class U>
    static bool ReadMember(const char *name, const Serialization::IReadDataStream &stream, U **object) {
        Serialization::TRuntimeDeSerializer<U> reader(object);
        return stream.ReadObject(name, reader);
    }

    template <class U> static void DeleteReplaced(const U *current, const U *read) {
        if (read && read != current)
            delete current;
    }

    void TakeOwnership() {
        if (m_owned == 1)
            return;
        m_func1 = m_func1->Clone();
        m_func2 = m_func2->Clone();
        m_combineFunction = m_combineFunction->Clone();
        m_owned = 1;
    }

    int m_owned;
};

// Two constants combined: GetValue() = combineFunction(func1, func2).
class CConstantsCombination : public TNFunctionsCombination<IConstant> {
public:
    static constexpr const char *ClassID = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";

    // Owns two constants 0 joined by Average.
    CConstantsCombination();
    CConstantsCombination(const IConstant *func1, const IConstant *func2, const IBinaryFunction *combineFunction,
                          int owned)
        : TNFunctionsCombination<IConstant>(func1, func2, combineFunction, owned) {}

    double GetValue() const override;
    CConstantsCombination *Clone() const override { return new CConstantsCombination(*this); }
    const char *GetTypeID() const override { return ClassID; }
    IConstant *CreateDefaultOperand() const override;
};

// Two curves combined point by point: Compute(x) = combineFunction(func1(x), func2(x)).
class CFunctionsCombination : public TNFunctionsCombination<IFunction> {
public:
    static constexpr const char *ClassID = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";

    // Borrows the shared identity twice, joined by the shared Average: computes x.
    CFunctionsCombination();
    CFunctionsCombination(const IFunction *func1, const IFunction *func2, const IBinaryFunction *combineFunction,
                          int owned)
        : TNFunctionsCombination<IFunction>(func1, func2, combineFunction, owned) {}

    double Compute(double x) const override;
    CFunctionsCombination *Clone() const override { return new CFunctionsCombination(*this); }
    const char *GetTypeID() const override { return ClassID; }
    IFunction *CreateDefaultOperand() const override;
};

// Two surfaces combined point by point: Compute(x, y) = combineFunction(func1(x, y), func2(x, y)).
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction> {
public:
    static constexpr const char *ClassID = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";

    // Borrows the shared Average for all three members: computes (x + y) / 2.
    CBinaryFunctionsCombination();
    CBinaryFunctionsCombination(const IBinaryFunction *func1, const IBinaryFunction *func2,
                                const IBinaryFunction *combineFunction, int owned)
        : TNFunctionsCombination<IBinaryFunction>(func1, func2, combineFunction, owned) {}

    double Compute(double x, double y) const override;
    CBinaryFunctionsCombination *Clone() const override { return new CBinaryFunctionsCombination(*this); }
    const char *GetTypeID() const override { return ClassID; }
    IBinaryFunction *CreateDefaultOperand() const override;
};

} // namespace Wexel::Math
