// The run-time class records and the checked downcast (runtime_class.h; the layer's notes: platform/README.md).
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

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject) {
  if (pObject == nullptr || !pObject->IsKindOf(pClass)) return nullptr;
  return pObject;
}
