// The things a character makes with a skill: the Warlock's Bloodstone and Soulstone, the Wizard's
// elixir and the Cleric's herbal tea. A maker holds one of each kind: a new one replaces the old.
import { listOf } from "../core/records.js";
import { numberOr } from "../sheet/readers.js";

// Each kind, with the member that names its maker.
const KINDS = Object.freeze({
  bloodstone: { creatorField: "bloodstoneCreatorId", itemType: "Consumable", baseType: "Bloodstone" },
  soulstone: { creatorField: "soulstoneCreatorId", itemType: "Consumable", baseType: "Soulstone" },
  elixir: { creatorField: "elixirCreatorId", itemType: "Gear", baseType: "Elixir" },
  tea: { creatorField: "herbalTeaCreatorId", itemType: "Consumable", baseType: "Herbal tea" },
});

function madeItem(kind, { id, name, notes, fields, treasureFields = {} }) {
  const { itemType, baseType } = KINDS[kind];
  return {
    id,
    name,
    quantity: 1,
    category: "Gear",
    notes,
    ...fields,
    treasureData: { name, itemType, baseType, effects: [], ...fields, ...treasureFields },
  };
}

const attribute = (attrs, key) => numberOr(attrs?.[key], 0);

export function bloodstoneItem(character, effectiveAttrs, now = Date.now()) {
  return madeItem("bloodstone", {
    id: `bloodstone_${character.id}_${now}`,
    name: "Bloodstone",
    notes: "Consume: heal 1d6 + creator CHA HP.",
    fields: { bloodstoneCreatorId: character.id, bloodstoneCha: attribute(effectiveAttrs, "CHA") },
  });
}

export function soulstoneItem(character, recipient, now = Date.now()) {
  return madeItem("soulstone", {
    id: `soulstone_${character.id}_${now}`,
    name: `Soulstone (${recipient})`,
    notes: "Consume only by named recipient at 0 or fewer HP.",
    fields: { soulstoneCreatorId: character.id, soulstoneRecipient: recipient },
  });
}

export function elixirItem(character, now = Date.now()) {
  return madeItem("elixir", {
    id: `wizard_elixir_${character.id}`,
    name: "Wizard's Elixir",
    notes: "Drink: recover 1 Focus. The creator also recharges one exhausted skill.",
    fields: { elixirCreatorId: character.id, elixirBatch: now },
  });
}

export function herbalTeaItem(character, effectiveAttrs, now = Date.now()) {
  return madeItem("tea", {
    id: `herbal_tea_${character.id}_${now}`,
    name: "Herbal tea",
    notes: "Drink: heals 1d6 + creator WIS HP and recovers 1 Focus.",
    fields: { herbalTeaCreatorId: String(character.id), herbalTeaWis: attribute(effectiveAttrs, "WIS") },
    treasureFields: { herbalTeaBatch: now },
  });
}

function madeBy(item, creatorField, creatorId) {
  const maker = item?.[creatorField] ?? item?.treasureData?.[creatorField];
  return maker !== undefined && maker !== null && String(maker) === String(creatorId);
}

/** The character carrying the new item instead of every earlier one of its kind that it made. */
export function withMadeItem(character, kind, item) {
  const { creatorField } = KINDS[kind];
  const kept = listOf(character.inventory).filter((carried) => !madeBy(carried, creatorField, character.id));
  return { ...character, inventory: [...kept, item] };
}

/** True for a vault entry or item that is a herbal tea brewed by this character. */
export function isTeaBrewedBy(entry, creatorId) {
  return madeBy(entry, KINDS.tea.creatorField, creatorId);
}
