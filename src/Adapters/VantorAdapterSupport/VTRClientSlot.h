#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

// The one outside client an adapter module drives, for the whole process: created on first use by the module's
// default factory (the Linux client), or replaced by a test with a recording fake. Copies of the pointer keep a
// client alive while a call on another thread is still using it.
template <typename Client> class VTRClientSlot
{
public:
    explicit VTRClientSlot(std::function<std::shared_ptr<Client>()> makeDefault) : m_makeDefault(std::move(makeDefault))
    {}

    std::shared_ptr<Client> get()
    {
        std::lock_guard lock(m_mutex);
        if (!m_client) {
            m_client = m_makeDefault();
        }
        return m_client;
    }

    // Installs a client; null goes back to creating the default one on the next use.
    void set(std::shared_ptr<Client> client)
    {
        std::shared_ptr<Client> previous;
        {
            std::lock_guard lock(m_mutex);
            previous = std::exchange(m_client, std::move(client));
        }
    }

private:
    std::mutex m_mutex;
    std::function<std::shared_ptr<Client>()> m_makeDefault;
    std::shared_ptr<Client> m_client;
};
