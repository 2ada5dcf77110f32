#pragma once

#include <QString>

#include <memory>
#include <optional>

struct evp_md_ctx_st;

// A SHA-1 computation that can be forked: a copy goes on from the bytes fed so far, so files
// that agreed up to a point and then part each get their digest without reading the common
// part twice.
class Sha1
{
public:
    Sha1();
    // Invalid when the original was.
    Sha1 fork() const;

    bool isValid() const { return context_ != nullptr; }
    bool add(const char* bytes, qint64 size);
    // The digest of everything added, as 40 lower-case hexadecimal digits; none when the
    // computation failed. Ends the computation.
    std::optional<QString> hex();

private:
    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };
    explicit Sha1(std::unique_ptr<evp_md_ctx_st, Free> context);

    std::unique_ptr<evp_md_ctx_st, Free> context_;
    bool failed_ = false;
};
