// Repairs of gadget items: each gadget is an inventory item, and an equipped entry while worn.
import { isRecord } from "../../rules/core/records.js";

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

// Step 6: each gadget is an inventory item, and an equipped entry while it is worn.
export { syncGadgetItems } from "../../rules/gadgets/gadgetItems.js";
