#pragma once

#include <memory>
#include <mutex>
#include <utility>

// The `shared` slot of one service wrapper: owns exactly one adapter, created as the service's fallback adapter on
// first access. get() hands out a copy of the pointer, so a caller keeps its adapter alive for the whole call even
// when another thread replaces the slot meanwhile; the replaced adapter is released when its last caller is done.
// The lock covers only the pointer: no adapter call, log line or destructor runs under it.
template <typename Provider, typename Fallback> class VTRServiceSlot
{
public:
    std::shared_ptr<Provider> get()
    {
        std::lock_guard lock(m_mutex);
        if (!m_adapter) {
            m_adapter = std::make_shared<Fallback>();
        }
        return m_adapter;
    }

    // Installs adapter; a null adapter installs a new fallback. The adapter held before is released after the
    // lock is let go.
    void set(std::shared_ptr<Provider> adapter)
    {
        if (!adapter) {
            adapter = std::make_shared<Fallback>();
        }
        std::shared_ptr<Provider> previous;
        {
            std::lock_guard lock(m_mutex);
            previous = std::exchange(m_adapter, std::move(adapter));
        }
    }

    // Whether the slot holds a fallback adapter (it does before its first access, too).
    bool holdsFallback()
    {
        auto adapter = get();
        return dynamic_cast<Fallback*>(adapter.get()) != nullptr;
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<Provider> m_adapter;
};
