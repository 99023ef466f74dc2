// A print device that keeps what was drawn, for tests: every text with its
// rectangle and alignment, every rule, and the document's steps. A page is
// 576 pixels wide (a 80 mm receipt roll at 180 dpi) and 2000 high; a
// character is 10 pixels wide and a line 20 high (in the default font).
#pragma once

#include <string>
#include <vector>

#include "ui/wcsPrintDevice.h"

class RecordingPrintDevice : public wcsPrintDevice {
 public:
  struct Item {
    std::string text;  // empty for a rule
    wcsRect rect;
    wcsTextAlign align = wcsTextAlign::kLeft;
    bool rule = false;
    int page = 0;  // 1 for the first page
    unsigned colour = 0;
  };

  bool Open(const std::string& printerName) override;
  void UseRollPaper(bool roll) override { roll_ = roll; }
  bool RollPaper() const { return roll_; }
  bool IsOpen() const override { return open_; }
  int PhysicalWidth() const override { return 576; }
  int PhysicalHeight() const override { return 2000; }
  bool BeginDocument(const std::string& title) override;
  bool BeginPage() override;
  bool EndPage() override;
  bool EndDocument() override;
  void AbortDocument() override;
  void SetFont(const std::string& name, double size) override;
  void DrawText(const std::string& text, const wcsRect& rect, wcsTextAlign align) override;
  void DrawRule(int left, int top, int width) override;
  int TextWidth(const std::string& text) const override;
  // 20 pixels, or 2.5 a point of a font of a given size.
  int LineHeight() const override { return size_ > 0 ? static_cast<int>(size_ * 2.5 + 0.5) : 20; }
  void SetTextColour(unsigned rgb) override { colour_ = rgb; }

  const std::vector<Item>& Items() const { return items_; }
  // The texts drawn, in order.
  std::vector<std::string> Texts() const;
  // The steps: "open <name>", "begin <title>", "page", "end page", "end",
  // "abort", "font <name> <size>".
  const std::vector<std::string>& Steps() const { return steps_; }
  // Makes Open fail as a cancelled dialog does.
  void SetCancelled(bool cancelled) { cancelled_ = cancelled; }

 private:
  bool open_ = false;
  bool cancelled_ = false;
  bool roll_ = false;
  int page_ = 0;
  double size_ = 0;
  unsigned colour_ = 0;
  std::vector<Item> items_;
  std::vector<std::string> steps_;
};
