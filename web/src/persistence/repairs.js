// Normalisation: repairs of older records. Each step works on copies and reports whether it made
// a repair; without any repair the record passed in is returned untouched.
import { isRecord, listOf } from "../rules/core/records.js";
import { dropLostGadgetItems, syncGadgetItems } from "./repairs/gadgets.js";
import { expandInventoryItem, linkEquippedItems, mergeDuplicates, repairAttacks } from "./repairs/items.js";
import { addMissingRecharge, refreshSkills, unmarkAdaptablePicks } from "./repairs/skills.js";
import { repairFields } from "./repairs/fields.js";

function normalizeRecord(stored) {
  let repaired = false;
  const note = (step) => {
    if (step.repaired) repaired = true;
    return step;
  };

  const { record: character } = note(repairFields(stored));

  let inventory = [];
  for (const [position, item] of listOf(character.inventory).entries()) {
    if (!isRecord(item)) {
      inventory.push(item);
      continue;
    }
    inventory.push(...note(expandInventoryItem(item, position)).items);
  }
  const merged = note(mergeDuplicates(inventory));
  const linked = note(
    linkEquippedItems(listOf(character.equippedItems), merged.inventory, listOf(character.attacks), merged.movedIds),
  );
  const { attacks } = note(repairAttacks(linked.attacks));
  const gadgets = listOf(character.gadgets);
  const withoutLost = note(dropLostGadgetItems(linked.inventory, linked.equippedItems, gadgets));
  const withGadgets = note(syncGadgetItems(withoutLost.inventory, withoutLost.equippedItems, gadgets));
  const refreshed = note(refreshSkills(listOf(character.skills), character));
  const recharged = note(addMissingRecharge(refreshed.skills));
  const { skills } = note(unmarkAdaptablePicks(recharged.skills, character));

  if (!repaired) return stored;
  return {
    ...character,
    inventory: withGadgets.inventory,
    equippedItems: withGadgets.equippedItems,
    attacks,
    skills,
  };
}

// Repairs an older character record to the current shape. A record that needs no repair, or one
// that cannot be repaired, is returned as the very same object.
export function normalizeCharacterEquipment(character) {
  if (!isRecord(character)) return character;
  try {
    return normalizeRecord(character);
  } catch (error) {
    console.warn("Could not repair a stored character; it is kept as it is", error);
    return character;
  }
}
