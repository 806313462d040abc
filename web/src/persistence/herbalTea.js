// After a herbal tea is brewed: the brewer's latest batch is kept under "tea_" + the brewer's id,
// the brewer's older teas leave the party vault, and an open treasure section is told. Neither
// step may stop the brewing, so their failures are swallowed (the vault's is logged).
import { isTeaBrewedBy } from "../rules/skills/crafted.js";
import { announceVaultChanged } from "./backups.js";
import { loadTreasureVault, saveTreasureVault } from "./storage.js";
import { TEA_KEY_PREFIX } from "./teaBatches.js";

export function recordHerbalTeaBatch(creatorId, batchMs) {
  const brewer = String(creatorId ?? "");
  if (!brewer) return;
  try {
    globalThis.localStorage?.setItem(TEA_KEY_PREFIX + brewer, String(batchMs));
  } catch {
    // A refused storage only means an older tea stays drinkable.
  }
  try {
    const vault = loadTreasureVault();
    const kept = Array.isArray(vault) ? vault.filter((entry) => !isTeaBrewedBy(entry, brewer)) : [];
    // Written only when a tea left it, so an unreadable vault is never overwritten.
    if (Array.isArray(vault) && kept.length < vault.length) saveTreasureVault(kept);
  } catch (error) {
    console.error("Herbal tea vault cleanup:", error);
  }
  try {
    announceVaultChanged();
  } catch {
    // A listener's failure is not the brewer's.
  }
}
