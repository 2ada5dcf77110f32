#pragma once

#include <functional>
#include <memory>

// A value owned by the caller that a control reads and asks to change; the owner may refuse
// a change by ignoring the write.
template <typename T> struct OV3Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    // A binding to a variable that outlives the control.
    static OV3Binding of(T& value)
    {
        return { [&value] { return value; }, [&value](const T& v) { value = v; } };
    }
    // A binding to a value the control keeps itself.
    static OV3Binding owned(T initial)
    {
        auto value = std::make_shared<T>(std::move(initial));
        return { [value] { return *value; }, [value](const T& v) { *value = v; } };
    }
};
