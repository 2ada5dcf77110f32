#pragma once

#include "Platform/Smc.h"

#include <QtEndian>

#include <atomic>
#include <memory>

// A controller answered from a key table a test fills; counts opens, exchanges and the
// connections still open, and can refuse the connection or single commands.
class FakeSmc : public Platform::Smc
{
public:
    Platform::SmcKeyTable table;
    bool refuseOpen = false;
    // Exchanges of this command fail (0: none).
    quint8 failingCommand = 0;

    std::unique_ptr<Platform::SmcConnection> open() const override
    {
        ++opens_;
        if (refuseOpen)
            return nullptr;
        return std::make_unique<Connection>(*this);
    }

    int opens() const { return opens_; }
    int openConnections() const { return open_; }
    int exchanges() const { return exchanges_; }

    static QByteArray sp78(double celsius)
    {
        QByteArray bytes(2, '\0');
        qToBigEndian(qint16(std::lround(celsius * 256)), bytes.data());
        return bytes;
    }
    static QByteArray fpe2(double rpm)
    {
        QByteArray bytes(2, '\0');
        qToBigEndian(quint16(std::lround(rpm * 4)), bytes.data());
        return bytes;
    }

    // A laptop's controller as a Mac lists it: processor, graphics and drive sensors in the
    // Mac's types among thousands of other keys, two fans, and a processor key past the
    // 4096 keys that are ever enumerated.
    static std::shared_ptr<FakeSmc> macBookPro()
    {
        auto smc = std::make_shared<FakeSmc>();
        auto& keys = smc->table;
        keys.add("ACID", "ch8*", "\x01\x02\x03\x04\x05\x06");
        keys.add("TA0P", "sp78", sp78(24));
        keys.add("TB0T", "sp78", sp78(31));
        keys.add("TC0P", "sp78", sp78(48));
        keys.addFloat("Tp09", 52.0f);
        keys.add("TG0P", "sp78", sp78(44));
        keys.addFloat("Tg05", 46.0f);
        keys.add("TH0a", "sp78", sp78(37));
        keys.addFloat("TH0b", 41.0f);
        keys.add("Ts0P", "sp78", sp78(29));
        keys.add("FNum", "ui8 ", QByteArray(1, '\x02'));
        keys.add("F0Ac", "fpe2", fpe2(1840));
        keys.add("F0Mx", "fpe2", fpe2(5927));
        keys.addFloat("F1Ac", 1796.5f);
        keys.addFloat("F1Mx", 1796.5f);
        for (int i = 0; keys.count() < 4096; ++i)
            keys.add(QByteArray("z") + QByteArray::number(i, 36).rightJustified(3, '0'), "ui8 ",
                QByteArray(1, '\0'));
        keys.add("TC9Z", "sp78", sp78(99));
        return smc;
    }

private:
    class Connection : public Platform::SmcConnection
    {
    public:
        explicit Connection(const FakeSmc& owner)
            : owner_(owner)
        {
            ++owner_.open_;
        }
        ~Connection() override { --owner_.open_; }
        std::optional<Platform::SmcKeyData> call(const Platform::SmcKeyData& request) override
        {
            ++owner_.exchanges_;
            if (owner_.failingCommand != 0 && request.command() == owner_.failingCommand)
                return std::nullopt;
            return owner_.table.answer(request);
        }

    private:
        const FakeSmc& owner_;
    };

    mutable std::atomic<int> opens_ = 0;
    mutable std::atomic<int> open_ = 0;
    mutable std::atomic<int> exchanges_ = 0;
};
