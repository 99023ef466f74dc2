/*
 * Groups a product's add-ons by group name and builds one titled box per group: a drop-down led by
 * "None" when only one choice may be made, check boxes when several may. After OK, Choose reads
 * the picks back from those widgets in group order. Each Group ties its widgets to the add-ons it
 * offers by index, so Choose depends on the layout the constructor sets up.
 */
#include "sales/ProductAddOnsDialog.h"

#include "platform/Flags.h"
#include "platform/Money.h"
#include "ui/wcsListView.h"
#include "ui/wcsWidgets.h"

namespace {
constexpr const char* kNone = "None";
}

std::string ProductAddOnsDialog::ChoiceText(const ProductAddOn& addOn) {
  return addOn.AddOnName + " (+" + money::Format(addOn.AddOnPrice) + ")";
}

ProductAddOnsDialog::ProductAddOnsDialog(const std::string& productName,
                                         std::vector<ProductAddOn> addOns)
    : wcsDialog("Product Add-Ons") {
  Add<wcsLabel>(productName, wcsTextStyle::kHeading);
  for (ProductAddOn& addOn : addOns) {
    Group* group = nullptr;
    // A linear search keeps groups in first-seen order. Every add-on with the same group name
    // joins one group, and the first add-on seen decides whether that group is multi-select.
    for (Group& g : groups_) {
      if (g.name == addOn.GroupName) group = &g;
    }
    if (!group) {
      groups_.push_back({addOn.GroupName, flag::IsYes(addOn.IsMultiSelect), {}, nullptr, {}});
      group = &groups_.back();
    }
    group->addOns.push_back(std::move(addOn));
  }
  auto* body = Add<wcsPanel>(wcsLayout::kVertical, "Add-Ons");
  body->SetScrollable(true);
  body->SetStretch(1);
  for (Group& group : groups_) {
    auto* box = body->Add<wcsPanel>(wcsLayout::kVertical);
    box->SetTitle(group.name);
    if (group.multiple) {
      for (const ProductAddOn& addOn : group.addOns) {
        group.checks.push_back(
            box->Add<wcsCheckBox>(ChoiceText(addOn), flag::IsYes(addOn.IsDefaultSelection)));
      }
    } else {
      // Entry 0 is "None", so add-on i sits at combo index i + 1. The preset stays 0 unless some
      // add-on is a default, and only the first default counts.
      std::vector<std::string> choices{kNone};
      int preset = 0;
      for (size_t i = 0; i < group.addOns.size(); ++i) {
        choices.push_back(ChoiceText(group.addOns[i]));
        if (preset == 0 && flag::IsYes(group.addOns[i].IsDefaultSelection)) {
          preset = static_cast<int>(i) + 1;
        }
      }
      group.combo = box->Add<wcsComboBox>(group.name, choices);
      group.combo->Select(preset);
    }
  }
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("OK", [this] { EndModal(wcsIDOK); })->SetDefault(true);
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
}

bool ProductAddOnsDialog::Choose(std::vector<ProductAddOn>& chosen, wcsComponent* owner) {
  if (ShowModal(owner) != wcsIDOK) return false;
  chosen.clear();
  for (const Group& group : groups_) {
    if (group.combo) {
      const int picked = group.combo->Selected();
      // Index 0 ("None") adds nothing; a pick of 2 maps back to addOns[1].
      if (picked > 0) chosen.push_back(group.addOns[static_cast<size_t>(picked) - 1]);
      continue;
    }
    for (size_t i = 0; i < group.checks.size(); ++i) {
      if (group.checks[i]->IsChecked()) chosen.push_back(group.addOns[i]);
    }
  }
  return true;
}
