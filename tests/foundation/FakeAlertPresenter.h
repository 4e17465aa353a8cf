#pragma once

#include "foundation/util/Alert.h"
#include "foundation/util/AlertDialog.h"
#include "foundation/util/AlertPresenter.h"
#include "foundation/view/Alert.h"

#include <memory>
#include <vector>

// Records what would appear on the screen, and installs itself as the alert presenter for its
// lifetime. Tests press the dialogs' buttons through the models, as the QML items do.
class FakeAlertPresenter : public foundation::util::AlertPresenter {
public:
    FakeAlertPresenter() {
        foundation::util::Alert::resetForTests();
        foundation::util::Alert::setPresenter(this);
    }
    ~FakeAlertPresenter() override {
        foundation::util::Alert::setPresenter(nullptr);
        foundation::util::Alert::resetForTests();
    }

    void presentAlert(foundation::util::AlertDialog* dialog) override { dialogs.emplace_back(dialog); }
    void presentMessage(foundation::view::Alert* popup) override { messages.emplace_back(popup); }

    foundation::util::AlertDialog* last() const { return dialogs.empty() ? nullptr : dialogs.back().get(); }

    std::vector<std::unique_ptr<foundation::util::AlertDialog>> dialogs;
    std::vector<std::unique_ptr<foundation::view::Alert>> messages;
};
