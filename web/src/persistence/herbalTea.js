// After a herbal tea is brewed: the brewer's latest batch is kept under "tea_" + the brewer's id,
// and the brewer's older teas leave the party vault through the store, as part of the brewing's
// undo step. Neither may stop the brewing, so their failures are swallowed (the vault's is logged).
import { isTeaBrewedBy } from "../rules/skills/crafted.js";
import { commit, storeVault } from "./store.js";
import { TEA_KEY_PREFIX } from "./teaBatches.js";

export const TEA_CLEANUP = "herbal tea clean-up";

export function recordHerbalTeaBatch(creatorId, batchMs) {
  const brewer = String(creatorId ?? "");
  if (!brewer) return;
  try {
    globalThis.localStorage?.setItem(TEA_KEY_PREFIX + brewer, String(batchMs));
  } catch {
    // A refused storage only means an older tea stays drinkable.
  }
  try {
    const vault = storeVault();
    const kept = vault.filter((entry) => !isTeaBrewedBy(entry, brewer));
    // Committed only when a tea left it, so an unreadable vault is never overwritten.
    if (kept.length < vault.length) commit({ vault: kept, change: TEA_CLEANUP, minor: true });
  } catch (error) {
    console.error("Herbal tea vault cleanup:", error);
  }
}
