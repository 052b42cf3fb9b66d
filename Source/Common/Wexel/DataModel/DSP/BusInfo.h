#pragma once

#include "Wexel/DataModel/ObjectInfo.h"

#include <cstdint>

namespace Wexel::Audio::DSP {

// A group of consecutive channels of one side of an I/O configuration, such as a main bus and a
// side-chain bus.
class IBusInfo : public virtual DataModel::IConstObjectInfo {
public:
    // Index of the bus's first channel among the channels of its side.
    virtual int32_t GetFirstChannel() const = 0;
    virtual int32_t GetChannelsCount() const = 0;
};

class CBusInfo : public DataModel::CObjectInfo, public virtual IBusInfo {
public:
    explicit CBusInfo(int channelsCount = 0, const char *name = nullptr, int firstChannel = 0)
        : DataModel::CObjectInfo(name, nullptr, nullptr), m_firstChannel(firstChannel), m_channelsCount(channelsCount) {
    }
    CBusInfo(const CBusInfo &other) = default;
    // Name, comment and both channel numbers.
    CBusInfo &operator=(const CBusInfo &other) {
        if (this != &other) {
            DataModel::CObjectInfo::operator=(other);
            m_firstChannel = other.m_firstChannel;
            m_channelsCount = other.m_channelsCount;
        }
        return *this;
    }

    using DataModel::CObjectInfo::CopyFrom;
    // Name and comment (one info-changed notification), then both channel numbers.
    virtual void CopyFrom(const IBusInfo &source) {
        DataModel::CObjectInfo::CopyFrom(static_cast<const DataModel::IConstObjectInfo &>(source));
        m_firstChannel = source.GetFirstChannel();
        m_channelsCount = source.GetChannelsCount();
    }

    int32_t GetFirstChannel() const override { return m_firstChannel; }
    int32_t GetChannelsCount() const override { return m_channelsCount; }
    void SetFirstChannel(int32_t firstChannel) { m_firstChannel = firstChannel; }
    void SetChannelsCount(int32_t channelsCount) { m_channelsCount = channelsCount; }

private:
    int32_t m_firstChannel;
    int32_t m_channelsCount;
};

} // namespace Wexel::Audio::DSP
