// The one factory for a new first-level character: the default character, the random generator
// and the creator name their choices (race, class, attributes, gear, skills, background) and get
// a complete record, its starting gear bought, equipped and wired to its attacks.
import { CLASS_NAMES } from "../../data/classTable.js";
import { createStartingInventory, createUnarmedAttack } from "../../data/equipment.js";
import { calculateDefense, calculateMaxHp } from "../core/rulesEngine.js";

// Saved records keep the member order their maker has always written, so the save file stays
// byte for byte what it was whichever maker made the character.
const members = (text) => Object.freeze(text.split(" "));
const ATTACK_DATA_MEMBERS = Object.freeze(["attribute", "damageType", "special", "isMelee", "weaponCategory"]);

export const DEFAULT_LAYOUT = Object.freeze({
  members: members(
    "id createdAt updatedAt name playerName race totalLevel classLevels attributes " +
    "baseAttributes maxHp currentHp defense focus coins socialLevel inventory equippedItems " +
    "attacks activeConditions skills followers gadgets mechling background",
  ),
  itemMembers: Object.freeze(["id", "name", "quantity", "category", "notes", "equipEffect", "defenseValue", "attackData"]),
  attackDataMembers: ATTACK_DATA_MEMBERS,
});

export const GENERATED_LAYOUT = Object.freeze({
  members: members(
    "id createdAt updatedAt name playerName race totalLevel classLevels attributes " +
    "baseAttributes maxHp currentHp defense focus coins socialLevel equippedItems attacks " +
    "inventory followers activeConditions skills gadgets mechling background",
  ),
  itemMembers: Object.freeze(["id", "name", "quantity", "notes", "equipEffect", "category", "defenseValue", "attackData"]),
  attackDataMembers: Object.freeze(["attribute", "isMelee", "damageType", "special", "weaponCategory"]),
});

/** The record's members in `order`; members that are undefined are left out. */
function ordered(values, order) {
  const record = {};
  for (const member of order) if (values[member] !== undefined) record[member] = values[member];
  return record;
}

/**
 * The starting gear bought and put on: an equipped entry and an inventory item for each piece,
 * the weapon's attack, then bare hands; the inventory starts with the adventuring kit.
 * @param {{weapon?: {name: string, attackData: object}, armor?: {name: string, effect: string, defenseValue: number},
 *   shield?: {name: string, effect: string, defenseValue: number}}} gear
 */
export function startingGear(gear, layout = GENERATED_LAYOUT) {
  const equippedItems = [];
  const items = [];
  const attacks = [];
  if (gear.weapon) {
    const attackData = ordered(gear.weapon.attackData, ATTACK_DATA_MEMBERS);
    const effect = `Main weapon (${attackData.attribute} test)`;
    attacks.push({
      id: "att_weapon",
      name: gear.weapon.name.split("(")[0].trim(),
      ...attackData,
      sourceInventoryItemId: "inv_start_weapon",
      sourceEquippedItemId: "eq_weapon",
    });
    equippedItems.push({ id: "eq_weapon", name: gear.weapon.name, effect, category: "Weapon", inventoryItemId: "inv_start_weapon", attackId: "att_weapon" });
    items.push({
      id: "inv_start_weapon",
      name: gear.weapon.name,
      quantity: 1,
      category: "Weapon",
      notes: effect,
      equipEffect: effect,
      attackData: ordered(attackData, layout.attackDataMembers),
    });
  }
  for (const [slot, category] of [["armor", "Armor"], ["shield", "Shield"]]) {
    const piece = gear[slot];
    if (!piece) continue;
    const inventoryItemId = `inv_start_${slot}`;
    const { name, effect, defenseValue } = piece;
    equippedItems.push({ id: `eq_${slot}`, name, effect, defenseValue, category, inventoryItemId });
    items.push({ id: inventoryItemId, name, quantity: 1, category, notes: effect, equipEffect: effect, defenseValue });
  }
  attacks.push(createUnarmedAttack());
  const inventory = [...createStartingInventory(), ...items.map((item) => ordered(item, layout.itemMembers))];
  return { equippedItems, inventory, attacks };
}

/**
 * A new first-level character.
 * @param {object} choices
 * @param {string} choices.id
 * @param {number} choices.now creation time in milliseconds
 * @param {string} choices.name
 * @param {string} choices.race
 * @param {string} choices.className the class of its first level
 * @param {object} choices.attributes the six scores
 * @param {object} choices.gear see startingGear
 * @param {object[]} choices.skills
 * @param {number} [choices.maxHp] worked out from race, attributes, skills and gear when absent
 * @param {number} [choices.defense] likewise
 * @param {number} choices.focus
 * @param {number} choices.coins
 * @param {number} choices.socialLevel
 * @param {object[]} [choices.gadgets]
 * @param {object} [choices.mechling]
 * @param {object} choices.background
 * @param {object} [layout] DEFAULT_LAYOUT or GENERATED_LAYOUT (the default)
 */
export function newCharacter(choices, layout = GENERATED_LAYOUT) {
  const { id, now, name, race, className, attributes, gear, skills } = choices;
  const { equippedItems, inventory, attacks } = startingGear(gear, layout);
  const provisional = { race, totalLevel: 1, attributes, skills, equippedItems };
  const maxHp = choices.maxHp ?? calculateMaxHp(provisional);
  const defense = choices.defense ?? calculateDefense(provisional).score;
  return ordered(
    {
      id,
      createdAt: now,
      updatedAt: now,
      name,
      playerName: choices.playerName ?? "Player 1",
      race,
      totalLevel: 1,
      classLevels: Object.fromEntries(CLASS_NAMES.map((entry) => [entry, entry === className ? 1 : 0])),
      attributes,
      baseAttributes: { ...attributes },
      maxHp,
      currentHp: maxHp,
      defense,
      focus: choices.focus,
      coins: choices.coins,
      socialLevel: choices.socialLevel,
      inventory,
      equippedItems,
      attacks,
      activeConditions: [],
      skills,
      followers: [],
      gadgets: choices.gadgets ?? [],
      mechling: choices.mechling,
      background: choices.background,
    },
    layout.members,
  );
}
