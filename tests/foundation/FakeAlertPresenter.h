#pragma once

#include "foundation/util/Alert.h"
#include "foundation/util/AlertDialog.h"
#include "foundation/util/AlertPresenter.h"
#include "foundation/view/Alert.h"

#include <memory>
#include <vector>

// Records what would appear on the screen, and installs itself as the alert presenter for its
// lifetime. Tests press the dialogs' buttons through the models, as the QML items do.
class FakeAlertPresenter : public foundation::AlertPresenter {
public:
    FakeAlertPresenter() {
        foundation::Alert::resetForTests();
        foundation::Alert::setPresenter(this);
    }
    ~FakeAlertPresenter() override {
        foundation::Alert::setPresenter(nullptr);
        foundation::Alert::resetForTests();
    }

    void presentAlert(foundation::AlertDialog* dialog) override { dialogs.emplace_back(dialog); }
    void presentMessage(foundation::view::Alert* popup) override { messages.emplace_back(popup); }

    foundation::AlertDialog* last() const { return dialogs.empty() ? nullptr : dialogs.back().get(); }

    std::vector<std::unique_ptr<foundation::AlertDialog>> dialogs;
    std::vector<std::unique_ptr<foundation::view::Alert>> messages;
};
