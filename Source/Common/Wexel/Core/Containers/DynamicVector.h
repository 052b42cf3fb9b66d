#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Wexel {
namespace Core {

// Growth policy of the framework string: grows by half again, capacities in multiples of 4.
class CExpGrowthStrategy {
public:
    static int32_t ComputeCapacity(int32_t count, int32_t capacity);
};

// Growth policy of every other vector: grows by at least one step, shrinks only below capacity - step.
class CStepGrowthStrategy {
public:
    explicit CStepGrowthStrategy(int32_t step = 1) : m_step(step) {}

    int32_t ComputeCapacity(int32_t count, int32_t capacity) const;
    int32_t GetStep() const { return m_step; }
    void SetStep(int32_t step) { m_step = step; }

private:
    int32_t m_step;
};

// Carries elements over on reallocation byte by byte (plain types only).
template <class T> struct TMemoryCopier {
    static void Copy(T *target, const T *source, int32_t count) {
        if (count > 0)
            std::memcpy(static_cast<void *>(target), static_cast<const void *>(source), sizeof(T) * count);
    }
};

// Carries elements over on reallocation with the element's assignment.
template <class T> struct TEqualOperatorCopier {
    static void Copy(T *target, const T *source, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            target[i] = source[i];
    }
};

// Storage shared by every vector: an array-new buffer, the count in use and the capacity.
template <class T, class GrowthStrategy> class TDynamicVectorStorage {
public:
    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    T *GetData() { return m_buffer; }
    const T *GetData() const { return m_buffer; }
    T &operator[](int32_t index) { return m_buffer[index]; }
    const T &operator[](int32_t index) const { return m_buffer[index]; }
    GrowthStrategy &GetGrowthStrategy() { return m_strategy; }
    const GrowthStrategy &GetGrowthStrategy() const { return m_strategy; }

protected:
    TDynamicVectorStorage() = default;
    explicit TDynamicVectorStorage(const GrowthStrategy &strategy) : m_strategy(strategy) {}
    ~TDynamicVectorStorage() { FreeBuffer(); }

    TDynamicVectorStorage(const TDynamicVectorStorage &) = delete;
    TDynamicVectorStorage &operator=(const TDynamicVectorStorage &) = delete;

    void FreeBuffer() {
        delete[] m_buffer;
        m_buffer = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    // Stores the count, then reallocates to the strategy's capacity; Copy carries the old elements.
    template <class Copier> void Resize(int32_t count, bool allowShrink) {
        if (count < 0)
            count = 0;
        const int32_t oldCount = m_count;
        m_count = count;
        const int32_t target = m_strategy.ComputeCapacity(count, m_capacity);
        if (target == m_capacity || (target < m_capacity && !allowShrink))
            return;
        T *buffer = target > 0 ? new T[target] : nullptr;
        const int32_t kept = target < oldCount ? target : oldCount;
        if (buffer && m_buffer)
            Copier::Copy(buffer, m_buffer, kept);
        delete[] m_buffer;
        m_buffer = buffer;
        m_capacity = target;
    }

    // Takes an array-new buffer of the given capacity and count.
    void Adopt(T *buffer, int32_t count, int32_t capacity) {
        if (buffer != m_buffer)
            delete[] m_buffer;
        m_buffer = buffer;
        m_count = count;
        m_capacity = capacity;
    }

    T *Release() {
        T *buffer = m_buffer;
        m_buffer = nullptr;
        m_count = 0;
        m_capacity = 0;
        return buffer;
    }

    T *m_buffer = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    GrowthStrategy m_strategy;
};

// A growable array whose reallocation does not keep the contents.
template <class T, class GrowthStrategy = CStepGrowthStrategy>
class TNCDynamicVector : public TDynamicVectorStorage<T, GrowthStrategy> {
    using Base = TDynamicVectorStorage<T, GrowthStrategy>;

public:
    TNCDynamicVector() = default;
    explicit TNCDynamicVector(const GrowthStrategy &strategy) : Base(strategy) {}
    explicit TNCDynamicVector(int32_t count, const GrowthStrategy &strategy = GrowthStrategy()) : Base(strategy) {
        SetSize(count, false);
    }
    TNCDynamicVector(int32_t count, const T *values, const GrowthStrategy &strategy = GrowthStrategy())
        : Base(strategy) {
        SetSize(count, false);
        if (values)
            TEqualOperatorCopier<T>::Copy(this->m_buffer, values, this->m_count);
    }
    TNCDynamicVector(const TNCDynamicVector &other) : Base(other.m_strategy) { CopyFrom(other); }
    TNCDynamicVector &operator=(const TNCDynamicVector &other) {
        if (this != &other) {
            SetSize(0, true);
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~TNCDynamicVector() { this->FreeBuffer(); }

    virtual void SetSize(int32_t count, bool allowShrink) { this->template Resize<NoCopy>(count, allowShrink); }
    void SetCount(int32_t count, bool allowShrink = false) { SetSize(count, allowShrink); }

protected:
    struct NoCopy {
        static void Copy(T *, const T *, int32_t) {}
    };

    void CopyFrom(const TNCDynamicVector &other) {
        SetSize(other.m_count, true);
        TEqualOperatorCopier<T>::Copy(this->m_buffer, other.m_buffer, other.m_count);
    }
};

// A growable array whose reallocation keeps the elements in use, carried over by Copier.
template <class T, class GrowthStrategy = CStepGrowthStrategy, template <class> class Copier = TEqualOperatorCopier>
class TDynamicVector : public TNCDynamicVector<T, GrowthStrategy> {
    using Base = TNCDynamicVector<T, GrowthStrategy>;

public:
    // A new vector has nothing to carry over, so the base's constructors serve as they are.
    using Base::Base;
    TDynamicVector() = default;
    TDynamicVector(const TDynamicVector &other) : Base(StrategyOfCopy(other.m_strategy)) { Assign(other); }
    TDynamicVector &operator=(const TDynamicVector &other) {
        if (this != &other)
            Assign(other);
        return *this;
    }

    void SetSize(int32_t count, bool allowShrink) override { this->template Resize<Copier<T>>(count, allowShrink); }

    // Appends one element at the end.
    void Add(const T &value) {
        const T copy = value;
        const int32_t index = this->m_count;
        SetSize(index + 1, false);
        this->m_buffer[index] = copy;
    }

private:
    // A byte-copied step vector made by copy construction has step 1: its capacity is exactly the count.
    static GrowthStrategy StrategyOfCopy(const GrowthStrategy &source) {
        if constexpr (std::is_same<Copier<T>, TMemoryCopier<T>>::value &&
                      std::is_same<GrowthStrategy, CStepGrowthStrategy>::value)
            return CStepGrowthStrategy(1);
        else
            return source;
    }

    void Assign(const TDynamicVector &other) {
        SetSize(other.m_count, true);
        Copier<T>::Copy(this->m_buffer, other.m_buffer, other.m_count);
    }
};

} // namespace Core
} // namespace Wexel

#include "Wexel/Core/Containers/String.h"
