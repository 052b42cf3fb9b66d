/*
 * Each adapter hands the stream it is given to a stored function and returns that function's bool
 * unchanged, so a test decides both the bytes and the success of a step.
 */
#pragma once
// Serializable objects made of lambdas, for tests that write or read a stored form by hand.

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <functional>
#include <utility>

namespace TestSupport {

class CWriter : public Wexel::Serialization::ISerialize {
public:
    // The function is kept as long as the object, so whatever its lambda captures by reference
    // must outlive it. An empty function throws std::bad_function_call when the stream is handed
    // over.
    explicit CWriter(std::function<bool(Wexel::Serialization::IWriteDataStream &)> write) : m_write(std::move(write)) {}
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override { return m_write(stream); }

private:
    std::function<bool(Wexel::Serialization::IWriteDataStream &)> m_write;
};

class CReader : public Wexel::Serialization::IDeSerialize {
public:
    explicit CReader(std::function<bool(const Wexel::Serialization::IReadDataStream &)> read)
        : m_read(std::move(read)) {}
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) override { return m_read(stream); }

private:
    std::function<bool(const Wexel::Serialization::IReadDataStream &)> m_read;
};

} // namespace TestSupport
