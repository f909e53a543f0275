// Run-time class records: every window-object class can name its class and
// its base, and an object can be checked against a class before a downcast.
// No class is creatable by name; nothing in the program needs that.
#pragma once

#include "platform/win32/win32.h"

struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;  // null for CObject

  // True when this class is pBase or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* pBase) const;
};

// Declares a class's run-time class record and the virtual that reports it.
// A class without this line reports the record of its nearest base that has
// one.
#define DECLARE_RUNTIME_CLASS()                  \
 public:                                         \
  static const CRuntimeClass RuntimeClassRecord; \
  const CRuntimeClass* GetRuntimeClass() const override

// Defines the record declared by DECLARE_RUNTIME_CLASS, naming the base.
#define DEFINE_RUNTIME_CLASS(ClassName, BaseName)                                               \
  const CRuntimeClass ClassName::RuntimeClassRecord{#ClassName, &BaseName::RuntimeClassRecord}; \
  const CRuntimeClass* ClassName::GetRuntimeClass() const { return &ClassName::RuntimeClassRecord; }

// The root of the window-object classes.
class CObject {
 public:
  static const CRuntimeClass RuntimeClassRecord;

  virtual ~CObject() = default;
  // The run-time class of the object's most derived class that has a record.
  virtual const CRuntimeClass* GetRuntimeClass() const;
  // True when the object is of pClass or of a class derived from it.
  BOOL IsKindOf(const CRuntimeClass* pClass) const;
};

// pObject when its class is pClass or derives from it, else null.
CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject);
