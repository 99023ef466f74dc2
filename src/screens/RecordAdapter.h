// A record of any entity seen through its descriptor, column by column as
// text, so that one maintenance screen can edit every table.
#pragma once

#include <string>

#include "db/UnitOfWork.h"
#include "model/Record.h"
#include "platform/Text.h"

class RecordAdapter {
 public:
  virtual ~RecordAdapter() = default;
  virtual const TableSchema& Schema() const = 0;
  virtual void Clear() = 0;
  virtual bool Load(wcsDatabase& db, const std::string& key) = 0;
  // Saves the record unless another till changed its row after Load (then
  // false with kRecordChangedElsewhere and nothing written).
  virtual bool Save(wcsDatabase& db, std::string& message) = 0;
  virtual int Delete(wcsDatabase& db) = 0;
  virtual std::string Key() const = 0;
  virtual std::string Get(const std::string& column) const = 0;
  virtual void Set(const std::string& column, const std::string& value) = 0;
  // True for a column the record holds as a whole number.
  virtual bool IsWholeNumber(const std::string& column) const = 0;
  // Entities with a login take a new password through here; false for others.
  virtual bool SetPassword(const std::string& plain) { return false; }
};

template <class T>
class RecordAdapterFor : public RecordAdapter {
 public:
  const TableSchema& Schema() const override { return T::Descriptor(); }
  void Clear() override {
    record::Clear(record_);
    stamp_.clear();
  }
  // The stamp is read before the row: a change in between makes the save
  // refuse (and reload) rather than write over it.
  bool Load(wcsDatabase& db, const std::string& key) override {
    stamp_ = record::ChangeStamp(db, Schema().table, key);
    return record::LoadByWcsuid(db, record_, key) != 0;
  }
  // An entity with its own save rules offers a static Save of the same shape.
  bool Save(wcsDatabase& db, std::string& message) override {
    return UnitOfWork::Run(db, message, [&] {
             if (!record::CheckUnchanged(db, Schema().table, record_.wcsuid, stamp_, message)) {
               return false;
             }
             if constexpr (requires { T::Save(db, record_, message); }) {
               return T::Save(db, record_, message) != 0;
             } else {
               return record::Save(db, record_, message) != 0;
             }
           }) != 0;
  }
  int Delete(wcsDatabase& db) override {
    if constexpr (requires { T::Delete(db, record_.wcsuid); }) {
      return T::Delete(db, record_.wcsuid);
    } else {
      return record::Delete<T>(db, record_.wcsuid);
    }
  }
  std::string Key() const override { return record_.wcsuid; }
  std::string Get(const std::string& column) const override {
    const ColumnBinding<T>* binding = Find(column);
    return binding ? record::ValueText(record_, *binding) : std::string();
  }
  void Set(const std::string& column, const std::string& value) override {
    const ColumnBinding<T>* binding = Find(column);
    if (binding) record::AssignText(record_, *binding, value);
  }
  bool IsWholeNumber(const std::string& column) const override {
    const ColumnBinding<T>* binding = Find(column);
    return binding && !binding->yesNo && std::holds_alternative<int T::*>(binding->member);
  }

  bool SetPassword(const std::string& plain) override {
    if constexpr (requires { record_.SetPassword(plain); }) {
      record_.SetPassword(plain);
      return true;
    } else {
      return false;
    }
  }
  T& Record() { return record_; }

 private:
  const ColumnBinding<T>* Find(const std::string& column) const {
    const TableDescriptor<T>& d = T::Descriptor();
    for (size_t i = 0; i < d.columns.size(); ++i) {
      if (text::EqualsNoCase(d.columns[i].name, column)) return &d.bindings[i];
    }
    return nullptr;
  }
  T record_{};
  std::string stamp_;
};
