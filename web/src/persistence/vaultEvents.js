// The window event that tells an open treasure section the vault changed.
export const VAULT_CHANGED_EVENT = "vaelmoor-vault-changed";

export function announceVaultChanged() {
  const target = globalThis.window;
  if (target && typeof target.dispatchEvent === "function") target.dispatchEvent(new Event(VAULT_CHANGED_EVENT));
}
