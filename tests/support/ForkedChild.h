#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

// Runs body in a forked child of this one thread and hands back the text it returned, so a
// test can change what the whole process may do (its user, its limits) without changing
// them for the tests after it. prepare runs first in the child; false ends the child.
namespace ForkedChild
{

// Empty when the child could not be made, was not prepared, or did not end normally.
std::optional<QByteArray> run(
    const std::function<bool()>& prepare, const std::function<QByteArray()>& body);

// The same with at most `descriptors` open files in the child (RLIMIT_NOFILE).
std::optional<QByteArray> runWithDescriptorLimit(
    int descriptors, const std::function<QByteArray()>& body);

} // namespace ForkedChild
