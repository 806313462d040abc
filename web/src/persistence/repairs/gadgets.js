// Repairs of gadget items: each gadget is an inventory item, and an equipped entry while worn.
import { findGadgetFunction, findGadgetFunctionByName } from "../../data/gadgetFunctions.js";
import { isRecord, listOf } from "../../rules/core/records.js";

// Step 5: gadget items whose gadget is gone.
export function dropLostGadgetItems(inventory, equippedItems, gadgets) {
  const gadgetIds = new Set(gadgets.filter(isRecord).map((gadget) => gadget.id));
  const lost = (item) => isRecord(item) && item.isGadget && !gadgetIds.has(item.gadgetId);
  const keptInventory = inventory.filter((item) => !lost(item));
  const keptEquipped = equippedItems.filter((entry) => !lost(entry));
  return {
    inventory: keptInventory,
    equippedItems: keptEquipped,
    repaired: keptInventory.length !== inventory.length || keptEquipped.length !== equippedItems.length,
  };
}

function resolveGadgetFunctions(gadget) {
  const ids = listOf(gadget.functionIds);
  const found =
    ids.length > 0
      ? ids.map((id) => findGadgetFunction(id))
      : listOf(gadget.functions).map((name) => findGadgetFunctionByName(name));
  return found.filter(Boolean);
}

function activeMode(gadget, fn) {
  const modes = listOf(fn.modes);
  const index = isRecord(gadget.functionModes) ? Number(gadget.functionModes[fn.id] ?? 0) : 0;
  return isRecord(modes[index]) ? modes[index] : null;
}

// The inventory item and equipped entry a gadget should have: { item, entry, equippable, worn }.
function gadgetWanted(gadget, existingItem, existingEntry) {
  const functions = resolveGadgetFunctions(gadget);
  const modes = functions.map((fn) => activeMode(gadget, fn));
  const equippable =
    typeof gadget.equippable === "boolean"
      ? gadget.equippable
      : functions.some((fn, i) => fn.equippable === true || modes[i]?.equippable === true);
  const defenseValue = Number.isFinite(gadget.defenseValue)
    ? gadget.defenseValue
    : Math.max(0, ...functions.map((fn, i) => Number(modes[i]?.defenseValue ?? fn.defenseValue ?? 0) || 0));
  const effects = [gadget.equipEffect, ...functions.map((fn, i) => modes[i]?.equipEffect || fn.equipEffect)];
  const equipEffect = [...new Set(effects.filter((text) => typeof text === "string" && text.trim() !== ""))].join("; ");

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

// Step 6: each gadget is an inventory item, and an equipped entry while it is worn.
export function syncGadgetItems(inventoryIn, equippedIn, gadgets) {
  const inventory = [...inventoryIn];
  let equippedItems = [...equippedIn];
  let repaired = false;
  for (const gadget of gadgets) {
    if (!isRecord(gadget)) continue;
    const ownsGadget = (record) => isRecord(record) && record.isGadget && record.gadgetId === gadget.id;
    const itemIndex = inventory.findIndex(ownsGadget);
    const entryIndex = equippedItems.findIndex(ownsGadget);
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
