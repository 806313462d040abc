// Each gadget is an inventory item, and an equipped entry while it is equippable and worn. The
// folding shield a deployed gadget opens is an entry of its own, kept by the shield rules.
import { isRecord } from "../core/records.js";
import { gadgetProfile } from "./gadgetModel.js";

export const FOLDING_SHIELD_PREFIX = "eq_foldshield_";

const isFoldingShieldEntry = (record) => typeof record?.id === "string" && record.id.startsWith(FOLDING_SHIELD_PREFIX);

/** The gadget's own item or equipped entry (not its folding shield). */
export const ownsGadgetRecord = (gadget) => (record) =>
  isRecord(record) && record.isGadget && record.gadgetId === gadget.id && !isFoldingShieldEntry(record);

// The inventory item and equipped entry a gadget should have.
function gadgetWanted(gadget, existingItem, existingEntry) {
  const { functions, equippable, defenseValue, equipEffect } = gadgetProfile(gadget);
  const item = {
    id: existingItem?.id ?? `inv_gadget_${gadget.id}`,
    name: gadget.name,
    quantity: 1,
    notes: `Tinker gadget. Functions: ${functions.map((fn) => fn.name).join(", ")}`,
    category: equippable ? "Gadget" : "Gear",
    equipEffect: equipEffect || undefined,
    defenseValue: defenseValue || undefined,
    isCustom: true,
    isGadget: true,
    gadgetId: gadget.id,
    equippable,
  };
  const entry = {
    id: existingEntry?.id ?? `eq_gadget_${gadget.id}`,
    name: gadget.name,
    effect: equipEffect || "Tinker gadget",
    defenseValue: defenseValue || undefined,
    category: "Gadget",
    inventoryItemId: item.id,
    isGadget: true,
    gadgetId: gadget.id,
  };
  return { item, entry, equippable, worn: gadget.isWorn !== false };
}

// Lays the wanted members over the existing record; members wanted as undefined are removed.
function mergeWanted(existing, wanted) {
  const differs = Object.keys(wanted).some((key) => existing?.[key] !== wanted[key]);
  if (existing && !differs) return { record: existing, repaired: false };
  const record = { ...existing, ...wanted };
  for (const key of Object.keys(wanted)) if (wanted[key] === undefined) delete record[key];
  return { record, repaired: true };
}

/** Brings every gadget's inventory item and equipped entry in line with the gadget. */
export function syncGadgetItems(inventoryIn, equippedIn, gadgets) {
  const inventory = [...inventoryIn];
  let equippedItems = [...equippedIn];
  let repaired = false;
  for (const gadget of gadgets) {
    if (!isRecord(gadget)) continue;
    const owns = ownsGadgetRecord(gadget);
    const itemIndex = inventory.findIndex(owns);
    const entryIndex = equippedItems.findIndex(owns);
    const wanted = gadgetWanted(gadget, inventory[itemIndex], equippedItems[entryIndex]);

    const itemMerge = mergeWanted(inventory[itemIndex], wanted.item);
    if (itemMerge.repaired) {
      repaired = true;
      if (itemIndex === -1) inventory.push(itemMerge.record);
      else inventory[itemIndex] = itemMerge.record;
    }

    if (wanted.equippable && wanted.worn) {
      const entryMerge = mergeWanted(equippedItems[entryIndex], wanted.entry);
      if (entryMerge.repaired) {
        repaired = true;
        if (entryIndex === -1) equippedItems.push(entryMerge.record);
        else equippedItems[entryIndex] = entryMerge.record;
      }
    } else if (entryIndex !== -1) {
      equippedItems = equippedItems.filter((_, i) => i !== entryIndex);
      repaired = true;
    }
  }
  return { inventory, equippedItems, repaired };
}
