#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The maker's web pages and the support mail, values of the build that the onboarding and
// the settings name. The support address itself is BugReportState::supportEmail().
namespace MakerPages
{

// A page directly under the maker's pages ("regulamin.html"); none when the build's
// address and the path make no valid address.
std::optional<QUrl> page(const QString& path);
QUrl terms();
QUrl privacyPolicy();
// The maker's name in the settings' footer.
QString companyName();

// A new message to the support address, with the subject when one is given; none when the
// address makes no valid mail address.
std::optional<QUrl> supportMail(const QString& subject = {});

} // namespace MakerPages
