#pragma once

#include <memory>
#include <mutex>

namespace Platform
{

// The process-wide instance of one platform seam. Engines take a seam as a constructor
// argument where they can; where they cannot, they ask Seam<T>::get(), and a test
// replaces the instance with a fake through Seam<T>::set() or a ScopedSeam.
//
// Each seam defines Seam<T>::makeDefault() in its Linux implementation file.
template <typename T> class Seam
{
public:
    static T& get() { return *current(); }

    static std::shared_ptr<T> current()
    {
        std::lock_guard lock(mutex());
        auto& slot = instance();
        if (!slot)
            slot = makeDefault();
        return slot;
    }

    // Passing nullptr returns to the Linux implementation.
    static void set(std::shared_ptr<T> replacement)
    {
        std::lock_guard lock(mutex());
        instance() = std::move(replacement);
    }

private:
    static std::shared_ptr<T> makeDefault();
    // Neither is ever destroyed: threads that outlive main, such as the shared log's writer
    // finishing a line, still ask for their seams while the process's statics are torn down.
    static std::shared_ptr<T>& instance()
    {
        static auto* slot = new std::shared_ptr<T>;
        return *slot;
    }
    static std::mutex& mutex()
    {
        static auto* m = new std::mutex;
        return *m;
    }
};

// Installs a replacement for the lifetime of a scope and puts the previous one back.
template <typename T> class ScopedSeam
{
public:
    explicit ScopedSeam(std::shared_ptr<T> replacement)
        : previous_(Seam<T>::current())
    {
        Seam<T>::set(std::move(replacement));
    }
    ~ScopedSeam() { Seam<T>::set(previous_); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    std::shared_ptr<T> previous_;
};

} // namespace Platform
