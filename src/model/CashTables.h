// Cash management and money paid out: cashier shifts, the currency
// denominations of the cash count, currency types, cash tips, sales tax and
// commission payments, and expenses.
#pragma once

#include <string>

#include "model/Record.h"

// One cashier shift, open while IsCheckedOut is not "Y". The In... columns
// are the opening count, the Out... columns the closing count and figures.
struct CashierShift {
  std::string wcsuid, NativeID;
  std::string EntryDate;
  std::string InDateTime;
  std::string OutDateTime;
  std::string EmployeeID;
  std::string IsCheckedOut;
  std::string InDenomination1, InDenomination2, InDenomination3, InDenomination4, InDenomination5,
      InDenomination6, InDenomination7, InDenomination8, InDenomination9, InDenomination10,
      InDenomination11, InDenomination12;
  std::string InDenomination1Count, InDenomination2Count, InDenomination3Count,
      InDenomination4Count, InDenomination5Count, InDenomination6Count, InDenomination7Count,
      InDenomination8Count, InDenomination9Count, InDenomination10Count, InDenomination11Count,
      InDenomination12Count;
  double InAdditionalAmount = 0;
  std::string OutDenomination1, OutDenomination2, OutDenomination3, OutDenomination4,
      OutDenomination5, OutDenomination6, OutDenomination7, OutDenomination8, OutDenomination9,
      OutDenomination10, OutDenomination11, OutDenomination12;
  std::string OutDenomination1Count, OutDenomination2Count, OutDenomination3Count,
      OutDenomination4Count, OutDenomination5Count, OutDenomination6Count, OutDenomination7Count,
      OutDenomination8Count, OutDenomination9Count, OutDenomination10Count, OutDenomination11Count,
      OutDenomination12Count;
  double OutAmountOther = 0;
  double OutAmountCreditCards = 0;
  double OutAmountChecks = 0;
  double OutAmountNonCash = 0;
  double OutCreditCardPayments = 0;
  double OutOtherNonCashPayments = 0;
  double OutCashPayments = 0;
  double OutCashRefunds = 0;
  double OutCashPaidouts = 0;
  double OutTips = 0;
  std::string OutNote;

  static const TableDescriptor<CashierShift>& Descriptor();
  // The open shift of an employee: the first live row (oldest change first)
  // with that EmployeeID whose IsCheckedOut is not "Y".
  static int LoadOpenShift(wcsDatabase& db, CashierShift& r, const std::string& employeeId);
};

// The twelve denominations of the cash count, smallest first; a single row.
// A cleared record carries the defaults used until the row exists.
struct CurrencyDenominations {
  std::string wcsuid, NativeID;
  std::string Denomination1 = "0.01";
  std::string Denomination2 = "0.05";
  std::string Denomination3 = "0.10";
  std::string Denomination4 = "0.25";
  std::string Denomination5 = "0.50";
  std::string Denomination6 = "1.00";
  std::string Denomination7 = "2.00";
  std::string Denomination8 = "5.00";
  std::string Denomination9 = "10.00";
  std::string Denomination10 = "20.0";
  std::string Denomination11 = "50.00";
  std::string Denomination12 = "100.00";

  static const TableDescriptor<CurrencyDenominations>& Descriptor();
  // The single row: the first live row, or the cleared defaults (result 0)
  // when there is none yet.
  static int Load(wcsDatabase& db, CurrencyDenominations& r) {
    return record::LoadWhere(db, r, {});
  }
};

struct CurrencyType {
  std::string wcsuid, NativeID;
  std::string Name;
  std::string Description;

  static const TableDescriptor<CurrencyType>& Descriptor();
};

// A tip reported for an employee outside orders.
struct CashTip {
  std::string wcsuid, NativeID;
  std::string ReportedByID;
  std::string TippedEmployeeID;
  std::string ReportedDate;
  double Amount = 0;

  static const TableDescriptor<CashTip>& Descriptor();
};

// A payment of collected sales tax; TaxType_1_2_or3 names which of the three
// taxes ("1", "2" or "3").
struct TaxPayment {
  std::string wcsuid, NativeID;
  std::string PaymentDate;
  std::string TaxType_1_2_or3;
  std::string PaidByEmployeeID;
  std::string ReferenceNumber;
  std::string Note;
  double PaymentAmount = 0;

  static const TableDescriptor<TaxPayment>& Descriptor();
};

// Commission paid to the employee PaidByEmployeeID.
struct CommissionsPayment {
  std::string wcsuid, NativeID;
  std::string PaymentDate;
  std::string PaidByEmployeeID;
  std::string ReferenceNumber;
  std::string Note;
  double PaymentAmount = 0;

  static const TableDescriptor<CommissionsPayment>& Descriptor();
};

// An expense paid by the business; PaidToID names a supplier when the payee
// is one, PaidToName always holds the payee's name.
struct Expense {
  std::string wcsuid, NativeID;
  std::string PaidToID;
  std::string PaidToName;
  std::string InvoiceNo;
  std::string PaidByID;
  std::string PaymentType;
  std::string PaymentDate;
  std::string PaymentNumber;
  std::string Description;
  double PaymentAmount = 0;

  static const TableDescriptor<Expense>& Descriptor();
};
