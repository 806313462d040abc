// A dismissed effect comes back when the item carrying it is put on again:
// taking armour off and on restores the armour's texts, and only those.

import { findGadget, isGadgetDeployed, isGadgetWorn } from "../gadgets/gadgetState.js";
import { effectTextsOfEquippedEntries } from "./itemEffects.js";
import { listOf } from "../core/records.js";

function records(list) {
  return Array.isArray(list) ? list.filter((r) => r && typeof r === "object") : [];
}

function wasEquipped(before, entry) {
  return records(before?.equippedItems).some(
    (old) => old.id === entry.id || (Boolean(entry.inventoryItemId) && old.inventoryItemId === entry.inventoryItemId),
  );
}

function gadgetNewlyInUse(before, after, entry) {
  if (!entry.isGadget) return false;
  const now = findGadget(after, entry.gadgetId);
  if (!now) return false;
  const then = findGadget(before, entry.gadgetId);
  return (isGadgetWorn(now) && !isGadgetWorn(then)) || (isGadgetDeployed(now) && !isGadgetDeployed(then));
}

function shieldNewlyWielded(before, after, entry) {
  if (entry.category !== "Shield") return false;
  const token = `shield:${entry.id}`;
  return after?.offHandAttackId === token && before?.offHandAttackId !== token;
}

/** Equipped entries of `after` that were not in use in `before`. */
export function newlyActiveEquippedEntries(before, after) {
  return records(after?.equippedItems).filter(
    (entry) =>
      !wasEquipped(before, entry) || gadgetNewlyInUse(before, after, entry) || shieldNewlyWielded(before, after, entry),
  );
}

export function restoreEffectsFromReequippedItems(before, after) {
  const dismissed = listOf(after?.dismissedActiveEffectTexts);
  if (dismissed.length === 0) return after;
  const entries = newlyActiveEquippedEntries(before, after);
  if (entries.length === 0) return after;
  const returning = new Set(effectTextsOfEquippedEntries(after, entries));
  const remaining = dismissed.filter((text) => !returning.has(text));
  if (remaining.length === dismissed.length) return after;
  return { ...after, dismissedActiveEffectTexts: remaining };
}
