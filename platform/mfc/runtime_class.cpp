#include "platform/mfc/runtime_class.h"

const CRuntimeClass CObject::RuntimeClassRecord{"CObject", nullptr};

// Walks the base chain from this class up to the root.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const {
  if (pBase == nullptr) return FALSE;
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    if (c == pBase) return TRUE;
  }
  return FALSE;
}

// CObject's own record.
const CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::RuntimeClassRecord; }

// Checks the object's run-time class against pClass.
BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

// The checked downcast: the object itself, or null when it is of another class.
CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject) {
  if (pObject == nullptr || !pObject->IsKindOf(pClass)) return nullptr;
  return pObject;
}
