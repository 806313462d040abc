// Sending an item to the party vault: one unit leaves the inventory as a vault entry that comes
// back as the same item.
import { randomBase36 } from "../core/dice.js";
import { isRecord } from "../core/records.js";
import { findCarriedItem } from "./carried.js";
import { removeUnits, sellPrice } from "./inventory.js";
import { coinsText } from "../core/words.js";

export const VAULT_ID_PREFIX = "vault_from_inventory_";

export const movedToVaultMessage = (name) => `${name} is now in the party vault.`;


const VAULT_TYPE_BY_CATEGORY = { Weapon: "Wielded", Armor: "Worn", Shield: "Worn", Consumable: "Consumable" };
const CREATOR_FIELDS = [
  "elixirCreatorId", "elixirBatch", "bloodstoneCreatorId", "bloodstoneCha", "soulstoneCreatorId",
  "soulstoneRecipient", "herbalTeaCreatorId", "herbalTeaWis", "herbalTeaBatch",
];

/**
 * The vault entry one unit of an item becomes. A treasure goes back as it came (under a new id);
 * anything else is described by its category, its notes and what it would sell for, and keeps its
 * classification so it comes back the same item.
 */
export function vaultEntryFromItem(item, now = Date.now()) {
  const id = `${VAULT_ID_PREFIX}${now}_${randomBase36(5)}`;
  const treasure = isRecord(item.treasureData) ? item.treasureData : null;
  let entry;
  if (treasure) {
    entry = { ...treasure, id };
    if (item.name && item.name !== (treasure.customName || treasure.name)) entry.customName = item.name;
  } else {
    const value = sellPrice(item);
    const effects = item.isCustom && typeof item.equipEffect === "string" && item.equipEffect ? [item.equipEffect] : [];
    entry = {
      id,
      name: item.name,
      customName: item.name,
      itemType: VAULT_TYPE_BY_CATEGORY[item.category] || "Valuable",
      baseType: item.name,
      coreName: item.name,
      valueText: value > 0 ? coinsText(value) : "",
      effects,
      lore: typeof item.notes === "string" ? item.notes : "",
      rollLog: [],
      timestamp: new Date(now).toISOString(),
      category: item.category || "Gear",
    };
    if (item.defenseValue !== undefined) entry.defenseValue = item.defenseValue;
    if (item.attackData) entry.attackData = item.attackData;
  }
  for (const field of CREATOR_FIELDS) if (item[field] !== undefined) entry[field] = item[field];
  entry.manual = true;
  entry.movedFromInventory = true;
  return entry;
}

/** One unit leaves the inventory for the vault: { character, entry }, or null. */
export function moveItemToVault(character, itemId, now = Date.now()) {
  const item = findCarriedItem(character, itemId);
  if (!item) return null;
  return { character: removeUnits(character, itemId, 1), entry: vaultEntryFromItem(item, now) };
}
