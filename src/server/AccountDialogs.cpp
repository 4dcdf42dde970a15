/*
 * Writes the entered name, prefecture and birth month into the confirmation dialog, each on its
 * own, so a missing text reference leaves the others filled.
 */
#include "server/AccountDialogs.h"

#include <fmt/format.h>

#include "server/CreateNewUserData.h"

void UserRegistrationConfirmationWindow::SetUserData(const std::string& name, const std::string& prefectures, int year,
                                                     int month)
{
    if (auto* text = userNameText.Get()) text->SetText(name);
    if (auto* text = prefecturesText.Get()) text->SetText(prefectures);
    if (auto* text = dateText.Get()) text->SetText(fmt::format("{0}年{1}月", year, month));
}
