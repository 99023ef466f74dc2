// "Payment Methods Setup": the tenders the payments screen offers. A method
// is added with a name and a payment type, deactivated, renamed or given a
// GIF picture; the cash and gift-card methods always stay as they are.
#pragma once

#include <string>
#include <vector>

#include "model/PaymentTables.h"
#include "ui/wcsWindow.h"

class wcsComboBox;
class wcsDatabase;
class wcsListView;
class wcsTextField;

class App_PaymentMethodsSetupDialog : public wcsDialog {
 public:
  // `imagesFolder` is where the method pictures are kept.
  App_PaymentMethodsSetupDialog(wcsDatabase& db, std::string imagesFolder);

  // The buttons' commands.
  bool AddMethod();
  bool Deactivate();
  bool Rename();
  bool SetPicture();
  const std::vector<PaymentMethod>& Methods() const { return methods_; }

 private:
  void Load();
  // The selected method; null (after saying so) when none is selected.
  const PaymentMethod* Selected(const std::string& message);
  bool IsFixed(const PaymentMethod& method) const;

  wcsDatabase& db_;
  std::string imagesFolder_;
  std::vector<PaymentMethod> methods_;
  wcsListView* list_ = nullptr;
  wcsTextField* name_ = nullptr;
  wcsComboBox* type_ = nullptr;
};
