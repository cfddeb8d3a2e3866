#include "runtime/system/serial/serial_channel.h"

#include "runtime/base/session_log.h"
#include "runtime/system/scheduler/scheduler.h"
#include "runtime/system/serial/modem_channel.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex g_listLock;
std::vector<SerialChannel*> g_channels;

} // namespace

bool OpenChannel(SerialChannel* channel, uint8_t number, int32_t overlappedSize, uint32_t sendBufferSize,
                 uint16_t baudRate, uint8_t byteSize, uint8_t stopBits, uint32_t parity,
                 uint32_t flowControl) {
    channel->number = number;
    channel->overlappedSize = overlappedSize;
    channel->sendBufferSize = sendBufferSize;
    channel->baudRate = baudRate;
    channel->byteSize = byteSize;
    channel->stopBits = stopBits;
    channel->parity = parity;
    channel->flowControl = flowControl;
    // An attempt that fails leaves the channel not open rather than closed, so that reads report it.
    channel->open = 0;
    channel->closed = 0;
    if (!OpenSerialPort(number, overlappedSize, sendBufferSize, &channel->handle, &channel->data,
                        &channel->status)) {
        channel->state = kChannelFailed;
        return false;
    }
    if (!ConfigureSerialPort(channel->handle, baudRate, byteSize, stopBits, parity, flowControl)) {
        CloseSerialPort(&channel->handle, &channel->data, &channel->status);
        channel->state = kChannelFailed;
        return false;
    }
    channel->open = 1;
    channel->state = kChannelOk;
    return true;
}

void CloseChannel(SerialChannel* channel) {
    CloseSerialPort(&channel->handle, &channel->data, &channel->status);
    channel->open = 0;
    channel->closed = 1;
}

bool ReadCarrier(SerialChannel* channel) {
    return WatchCarrier(channel->handle, &channel->status);
}

void SerialChannelRead(SerialChannel* channel, uint8_t* buffer, uint32_t* count, bool forced) {
    channel->error = 0;
    if (channel->closed != 0) {
        *count = 0;
        return;
    }
    if (channel->open == 0 || (channel->modemChannel != 0 && !forced && !IsModemConnected(channel->modem))) {
        *count = 0;
        channel->state = kChannelFailed;
        return;
    }
    int32_t status = SerialRead(channel->handle, buffer, 1, count, channel->data);
    if (status == kSerialAborted) {
        CloseChannel(channel);
        if (OpenChannel(channel, channel->number, channel->overlappedSize, channel->sendBufferSize,
                        channel->baudRate, channel->byteSize, channel->stopBits, channel->parity,
                        channel->flowControl)) {
            mPrint(0, "Serialchannel successfully re-opened");
            status = kSerialDone;
        } else {
            mPrint(2, "Re-open serialchannel failed");
        }
    }
    if (status == kSerialDone) {
        if (*count > 0 && channel->modem != nullptr)
            channel->modem->activity |= 1;
        channel->state = kChannelOk;
        return;
    }
    *count = 0;
    channel->error = 1;
    channel->state = kChannelFailed;
}

void AddSerialChannel(SerialChannel* channel) {
    std::lock_guard<std::mutex> guard(g_listLock);
    g_channels.push_back(channel);
}

void RemoveSerialChannel(SerialChannel* channel) {
    std::lock_guard<std::mutex> guard(g_listLock);
    g_channels.erase(std::remove(g_channels.begin(), g_channels.end(), channel), g_channels.end());
}

SerialChannel* FindSerialChannel(uint32_t number) {
    for (size_t i = 0;; ++i) {
        SerialChannel* channel = nullptr;
        {
            std::lock_guard<std::mutex> guard(g_listLock);
            if (i >= g_channels.size())
                return nullptr;
            channel = g_channels[i];
        }
        if (channel->number == number)
            return channel;
        SchedulingPoint();
    }
}

bool SerialChannelExists(uint32_t number) {
    return FindSerialChannel(number) != nullptr;
}
