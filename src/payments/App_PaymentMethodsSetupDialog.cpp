/*
 * Builds the method list and its buttons, then runs one command per button. Each command reads the
 * selection through Selected or reads the typed input, writes through record:: or copies a file,
 * and on success calls Load, which rebuilds methods_ and the list from the database. List rows and
 * methods_ share the same indexes, so the two stay matched only while every change is followed by
 * Load. Pictures live in imagesFolder_ as the method's wcsuid plus ".gif", and Load checks for
 * each one on every rebuild.
 */
#include "payments/App_PaymentMethodsSetupDialog.h"

#include <fstream>

#include "db/wcsDatabase.h"
#include "model/Movements.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {

constexpr const char* kTitle = "Payment Methods Setup";
// The choices in the Payment Type combo; AddMethod stores the chosen text as the method's
// PaymentType unchanged.
const std::vector<std::string> kPaymentTypes = {"Cash",  "GiftCard", "CreditCard",
                                                "Check", "Transfer", "Other"};

// Always returns false, so a command can report a failure and end in one statement with `return
// Warn(...)`.
bool Warn(wcsComponent* owner, const std::string& text, const std::string& title,
          int icon = wcsICON_EXCLAMATION) {
  wcsMessageBox(text, title, wcsMB_OK, icon, owner);
  return false;
}

// Whether the file is a GIF picture: by its name and by its first bytes.
bool IsGif(const std::string& path) {
  // The name test is case-insensitive, so "logo.GIF" passes. The file must also be readable and at
  // least six bytes long, and its first four bytes must be the GIF signature; a renamed PNG fails
  // here.
  const std::string lower = text::ToLowerAscii(path);
  if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".gif") != 0) return false;
  std::ifstream in(path, std::ios::binary);
  char head[6] = {};
  return in.read(head, sizeof head) && std::string(head, 4) == "GIF8";
}

}  // namespace

App_PaymentMethodsSetupDialog::App_PaymentMethodsSetupDialog(wcsDatabase& db,
                                                             std::string imagesFolder)
    : wcsDialog(kTitle), db_(db), imagesFolder_(std::move(imagesFolder)) {
  SetPreferredSize(640, 480);
  // The column order must match the order of the values Load pushes for each row.
  list_ = Add<wcsListView>(std::vector<std::string>{"Payment Method", "Payment Type", "Picture"},
                           "Payment Methods");
  list_->SetStretch(1);
  auto* add = Add<wcsPanel>(wcsLayout::kHorizontal);
  name_ = add->Add<wcsTextField>("Name:");
  type_ = add->Add<wcsComboBox>("Payment Type:", kPaymentTypes);
  add->Add<wcsButton>("Add", [this] { AddMethod(); });
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Deactivate", [this] { Deactivate(); });
  buttons->Add<wcsButton>("Rename", [this] { Rename(); });
  buttons->Add<wcsButton>("Picture", [this] { SetPicture(); });
  buttons->Add<wcsButton>("Close", [this] { EndModal(wcsIDOK); });
  Load();
}

void App_PaymentMethodsSetupDialog::Load() {
  // Replaces the whole vector, so any pointer returned earlier by Selected is invalid from here
  // on.
  methods_ = record::LoadAll<PaymentMethod>(db_);
  std::vector<std::vector<std::string>> rows;
  for (const PaymentMethod& method : methods_) {
    // The column shows "Yes" only when the picture file exists, named by the method's key.
    const bool picture = folders::FileExists(imagesFolder_ + "/" + method.wcsuid + ".gif");
    rows.push_back({method.Name, method.PaymentType, picture ? "Yes" : ""});
  }
  list_->SetRows(std::move(rows));
}

// The type test for cash ignores case. The gift-card test is whatever movements::IsGiftCardType
// decides.
bool App_PaymentMethodsSetupDialog::IsFixed(const PaymentMethod& method) const {
  return text::EqualsNoCase(method.PaymentType, kCashType) ||
         movements::IsGiftCardType(method.PaymentType);
}

const PaymentMethod* App_PaymentMethodsSetupDialog::Selected(const std::string& message) {
  const int row = list_->Selected();
  // Catches both no selection (a negative row) and a row past the end of methods_.
  if (row < 0 || row >= static_cast<int>(methods_.size())) {
    Warn(this, message, "Nothing selected");
    return nullptr;
  }
  // The pointer stays valid only until the next Load replaces methods_.
  return &methods_[static_cast<size_t>(row)];
}

bool App_PaymentMethodsSetupDialog::AddMethod() {
  // A name of only spaces trims to empty and is refused.
  const std::string name = text::TrimSpace(name_->Text());
  if (name.empty()) {
    return Warn(this, "Please enter the name of the payment method you wish to add",
                "No name entered");
  }
  if (type_->Selected() < 0) {
    return Warn(this, "Please select the method name to associate with this new payment method",
                "No method type selected");
  }
  PaymentMethod method;
  method.Name = name;
  // Code is the name upper-cased, for example "Visa Card" becomes "VISA CARD".
  method.Code = text::ToUpperAscii(name);
  method.PaymentType = type_->SelectedText();
  std::string message;
  // On failure the name field keeps its text, so the user can correct it and try again.
  if (!record::Save(db_, method, message)) return Warn(this, message, kTitle, wcsICON_ERROR);
  name_->SetText("");
  Load();
  return true;
}

bool App_PaymentMethodsSetupDialog::Deactivate() {
  const PaymentMethod* method = Selected("Please select the payment method you wish to deactivate");
  if (!method) return false;
  if (IsFixed(*method)) {
    return Warn(this, "You cannot deactivate the CASH and/or GiftCard payment methods.", "Warning");
  }
  // Anything other than Yes, including closing the box, cancels with no change.
  if (wcsMessageBox("Are you sure you want to deactivate the selected payment method?",
                    "Confirm Deactivation", wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
    return false;
  }
  if (!record::Deactivate(db_, PaymentMethod::Descriptor().table, method->wcsuid)) {
    std::string message;
    db_.GetLastError(message);
    return Warn(this, "Error deactivating selected payment method: " + message, kTitle,
                wcsICON_ERROR);
  }
  Load();
  return true;
}

bool App_PaymentMethodsSetupDialog::Rename() {
  const PaymentMethod* selected = Selected("Please select the payment method you wish to rename");
  if (!selected) return false;
  if (IsFixed(*selected)) {
    return Warn(this, "You cannot rename the CASH and/or GiftCard payment methods.", "Warning");
  }
  // The prompt starts with the current name filled in.
  std::vector<wcsPromptField> fields{{"Please enter the new name", selected->Name}};
  if (!wcsPrompt("New Name", fields, this)) return false;
  const std::string name = text::TrimSpace(fields[0].value);
  // Cancelling or clearing the name ends quietly, with no message and no write.
  if (name.empty()) return false;
  // The edit is made on a copy, so methods_ changes only through the Load that follows a
  // successful save.
  PaymentMethod method = *selected;
  method.Name = name;
  std::string message;
  if (!record::Save(db_, method, message)) {
    return Warn(this, "Error updating the payment method record", kTitle, wcsICON_ERROR);
  }
  Load();
  return true;
}

bool App_PaymentMethodsSetupDialog::SetPicture() {
  const PaymentMethod* method = Selected("Please select the payment method");
  if (!method) return false;
  std::vector<wcsPromptField> fields{{"Picture File:", ""}};
  if (!wcsPrompt("Payment Method Picture", fields, this)) return false;
  const std::string path = text::TrimSpace(fields[0].value);
  // An empty path ends quietly, like a cancelled prompt.
  if (path.empty()) return false;
  // The file is checked before anything is copied, so a non-GIF never replaces an existing
  // picture.
  if (!IsGif(path))
    return Warn(this, "Only GIF type image files are supported", "Invalid image type");
  // The picture is kept under the method's key, so a name never becomes a path.
  if (!folders::CopyFile(path, imagesFolder_ + "/" + method->wcsuid + ".gif")) {
    return Warn(this, "Error updating the payment method record", kTitle, wcsICON_ERROR);
  }
  // Reloading makes the Picture column show "Yes" for this method.
  Load();
  return true;
}
