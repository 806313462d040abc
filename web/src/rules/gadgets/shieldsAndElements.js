// Folding shields, elemental weapons and jets: function texts, switching an element on, what a
// gadget test or attack adds to its roll, and the shield attacks every equipped shield offers.
import { GADGET_FUNCTIONS, elementalWeaponText, findGadgetFunction } from "../../data/gadgetFunctions.js";
import { tell } from "../core/ask.js";
import { isRecord, listOf } from "../core/records.js";
import { characterGadgets, findGadget, isGadgetDeployable, isGadgetDeployed } from "./gadgetState.js";
import { FOLDING_SHIELD_PREFIX, ownsGadgetRecord } from "./gadgetItems.js";
import { activeModeOf, gadgetFunctionsOf } from "./gadgetModel.js";

export const ELEMENTAL_WEAPONS = Object.freeze({
  corrosive_weapon: { element: "Acid", condition: "Corroding" },
  freezing_weapon: { element: "Cold", condition: "Blocked" },
  flaming_weapon: { element: "Fire", condition: "Burning" },
  shocking_weapon: { element: "Lightning", condition: "Shocked" },
});

export const JETS = Object.freeze({
  acid_jet: { element: "Acid", condition: "Corroding" },
  flamethrower: { element: "Fire", condition: "Burning" },
  froster: { element: "Cold", condition: "Blocked" },
  electrojolt: { element: "Lightning", condition: "Shocked" },
});

const ELEMENTAL_CONDITION_NAMES = ["Corrosive weapon", "Flaming weapon", "Freezing weapon", "Shocking weapon"];
const TEST_CONDITIONS = Object.freeze({
  panic: (critical) => (critical ? "Panicked" : "Frightened"),
  n_rage: () => "Enraged",
  confidence_wave: () => "Charmed",
  quick_setting_glue: () => "Entangled",
});
const PLAIN_DAMAGE = "Normal (Silver on Crit)";
export const FOLDING_SHIELD_EFFECT = "Defense 1; with armor, a Defense test roll of 1 negates all damage";

/** The description of a gadget function: the fixed rule of an element, else its own text. */
export function td(id, text) {
  const weapon = ELEMENTAL_WEAPONS[id];
  if (weapon) return elementalWeaponText(weapon.element, weapon.condition);
  // A jet keeps its own closing note after the fixed rule.
  if (JETS[id]) return findGadgetFunction(id)?.description ?? text;
  return text;
}

/** The condition that shows an element is running on a gadget. */
export function elementCondition(functionId, gadget) {
  return `${findGadgetFunction(functionId)?.name ?? functionId}: ${gadget?.name ?? ""}`;
}

const isElementConditionOf = (gadget) => (name) =>
  ELEMENTAL_CONDITION_NAMES.some((prefix) => name === `${prefix}: ${gadget.name}`);

/** Switches an elemental weapon function on; null (the player told) when the gadget is not out. */
export function tae(character, skill) {
  const gadget = findGadget(character, skill?.gadgetId);
  if (!gadget || (isGadgetDeployable(gadget) && !isGadgetDeployed(gadget))) {
    tell("Deploy the gadget first.");
    return null;
  }
  const conditions = listOf(character.activeConditions).filter((name) => !isElementConditionOf(gadget)(name));
  return {
    ...character,
    gadgets: characterGadgets(character).map((g) => (g === gadget ? { ...g, activeElementalFunction: skill.functionId } : g)),
    activeConditions: [...conditions, `${skill.name}: ${gadget.name}`],
    skills: listOf(character.skills).map((s) => (s === skill || s?.id === skill.id ? { ...s, exhausted: true } : s)),
  };
}

/** Switches the gadget's element off and ends its condition. */
export function switchElementOff(character, gadgetId) {
  const gadget = findGadget(character, gadgetId);
  if (!gadget) return character;
  const next = { ...gadget };
  delete next.activeElementalFunction;
  return {
    ...character,
    gadgets: characterGadgets(character).map((g) => (g === gadget ? next : g)),
    activeConditions: listOf(character.activeConditions).filter((name) => !isElementConditionOf(gadget)(name)),
  };
}

/** What a gadget test adds to its roll entry: the condition a target gains, or a jet's damage. */
export function tt(skill, result) {
  if (!result?.isSuccess) return result;
  const id = skill?.functionId;
  if (TEST_CONDITIONS[id]) {
    return { ...result, details: `${result.details} · Target gains ${TEST_CONDITIONS[id](result.isCritical)}.` };
  }
  const jet = JETS[id];
  if (!jet) return result;
  let details = `${result.details} · Damage: ${result.total} ${jet.element}.`;
  if (result.isCritical) details += ` Critical: ${jet.condition} unless the target is Immune to ${jet.element}.`;
  return { ...result, details, damageTotal: result.total, damageType: jet.element };
}

/** What a successful gadget attack with a running element deals. */
export function tar(attack, result) {
  if (!result?.isSuccess || !attack?.elementalDamage) return result;
  const die = Number(result.total) || 0;
  const bonus = result.isCritical ? 2 : 1;
  const damage = die + bonus;
  let details = `${result.details} · Damage dealt: ${damage} ${attack.damageType} (${die} roll +${bonus}).`;
  if (result.isCritical && attack.elementalCondition) {
    details += ` Critical: ${attack.elementalCondition} unless the target is Immune to ${attack.elementalDamage}.`;
  }
  return { ...result, details, damageTotal: damage, damageType: attack.damageType };
}

function sameRecord(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

function foldingShieldEntry(gadget) {
  return {
    id: `${FOLDING_SHIELD_PREFIX}${gadget.id}`,
    name: `Folding Shield (${gadget.name})`,
    category: "Shield",
    defenseValue: 1,
    effect: FOLDING_SHIELD_EFFECT,
    isGadget: true,
    gadgetId: gadget.id,
  };
}

// The other functions' protection a folding shield carries: their effects and best Defense.
function shieldCarries(gadget, catalog) {
  const others = gadgetFunctionsOf(gadget, catalog).filter((fn) => fn.id !== "folding_shield");
  const effects = others
    .map((fn) => activeModeOf(gadget, fn)?.equipEffect || fn.equipEffect)
    .filter((text) => typeof text === "string" && text.trim() !== "");
  const defense = Math.max(0, ...others.map((fn) => Number(activeModeOf(gadget, fn)?.defenseValue ?? fn.defenseValue ?? 0) || 0));
  return { effect: effects.join("; "), defense };
}

function withCarried(record, effectKey, carried, carries) {
  const next = { ...record };
  if (carries && carried.effect) next[effectKey] = carried.effect;
  else if (effectKey === "effect") next.effect = "Tinker gadget";
  else delete next[effectKey];
  if (carries && carried.defense > 0) next.defenseValue = carried.defense;
  else delete next.defenseValue;
  return next;
}

function functionSkillOwned(character, gadget, functionId) {
  return listOf(character.skills).some((s) => isRecord(s) && s.isGadgetFunction && s.functionId === functionId && s.gadgetId === gadget.id);
}

// The element a gadget runs: its switched-on elemental weapon, while it is worn and deployed.
export function runningElement(character, gadget) {
  const id = gadget.activeElementalFunction;
  if (!ELEMENTAL_WEAPONS[id] || gadget.isWorn === false || gadget.deployed !== true) return null;
  return functionSkillOwned(character, gadget, id) ? { id, ...ELEMENTAL_WEAPONS[id] } : null;
}

function elementalAttacks(character, attacks) {
  return attacks.map((attack) => {
    if (!isRecord(attack) || !attack.gadgetId) return attack;
    const gadget = findGadget(character, attack.gadgetId);
    const element = gadget ? runningElement(character, gadget) : null;
    const next = { ...attack };
    if (element) {
      next.damageType = `Normal/${element.element}`;
      next.elementalDamage = element.element;
      next.elementalCondition = element.condition;
    } else {
      delete next.elementalDamage;
      delete next.elementalCondition;
      if (typeof next.damageType === "string" && next.damageType.includes("/")) next.damageType = PLAIN_DAMAGE;
    }
    return sameRecord(next, attack) ? attack : next;
  });
}

function elementConditions(character) {
  let conditions = listOf(character.activeConditions);
  for (const gadget of characterGadgets(character)) {
    const element = runningElement(character, gadget);
    const wanted = element ? elementCondition(element.id, gadget) : null;
    conditions = conditions.filter((name) => !isElementConditionOf(gadget)(name) || name === wanted);
    if (wanted && !conditions.includes(wanted)) conditions = [...conditions, wanted];
  }
  return conditions;
}

/** Folding shields and elemental weapons brought in line with the gadgets. */
export function tk(character, catalog = GADGET_FUNCTIONS) {
  const gadgets = characterGadgets(character);
  let equippedItems = listOf(character.equippedItems).filter((e) => !(typeof e?.id === "string" && e.id.startsWith(FOLDING_SHIELD_PREFIX)));
  let inventory = listOf(character.inventory);
  for (const gadget of gadgets) {
    if (!gadgetFunctionsOf(gadget, catalog).some((fn) => fn.id === "folding_shield")) continue;
    const carried = shieldCarries(gadget, catalog);
    const deployed = gadget.deployed === true;
    const owns = ownsGadgetRecord(gadget);
    equippedItems = equippedItems.map((e) => (owns(e) ? withCarried(e, "effect", carried, deployed) : e));
    inventory = inventory.map((item) => (owns(item) ? withCarried(item, "equipEffect", carried, true) : item));
    if (gadget.isWorn !== false && deployed) equippedItems = [...equippedItems, foldingShieldEntry(gadget)];
  }
  const next = {
    ...character,
    equippedItems,
    inventory,
    attacks: elementalAttacks(character, listOf(character.attacks)),
    activeConditions: elementConditions(character),
  };
  const equippedIds = new Set(equippedItems.map((e) => e?.id));
  for (const hand of ["mainHandAttackId", "offHandAttackId"]) {
    const token = next[hand];
    if (typeof token === "string" && token.startsWith("shield:") && !equippedIds.has(token.slice(7))) delete next[hand];
  }
  return next;
}

/** One virtual attack per equipped shield, with what Shield Bash allows. */
export function tsa(items, hasBash, oneHanded, offId) {
  return listOf(items)
    .filter((item) => isRecord(item) && item.category === "Shield")
    .map((item) => {
      let special;
      if (hasBash && offId === `shield:${item.id}` && oneHanded) special = "Shield Bash: one-handed offhand weapon; secondary attack available.";
      else if (hasBash) special = "Shield Bash: select the shield Offhand and a one-handed melee weapon Main Hand to use it as a secondary weapon.";
      else special = "Shield equipped: may occupy Offhand, but cannot attack without Shield Bash.";
      return {
        id: `virtual_shield_${item.id}`,
        name: hasBash ? `${item.name} (Shield attack)` : item.name,
        attribute: "STR",
        damageType: PLAIN_DAMAGE,
        isMelee: true,
        weaponCategory: "shield",
        special,
        sourceEquippedItemId: item.id,
        ...(item.gadgetId ? { gadgetId: item.gadgetId, isGadgetAttack: true } : {}),
        isVirtualShieldAttack: true,
      };
    });
}
