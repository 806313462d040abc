// Tinker gadget rules that run on every change: the gadget sync (items, function skills, gadget
// attacks, folding shields and elements, complexity), the automatic reactions of worn gadgets,
// and switching a function off when the player ends the condition it grants.
import { GADGET_FUNCTIONS } from "../../data/gadgetFunctions.js";
import { tell } from "../core/ask.js";
import { focusOf, isRecord, listOf } from "../core/records.js";
import { syncGadgetItems } from "./gadgetItems.js";
import { gadgetFunctionsOf, gadgetProfile } from "./gadgetModel.js";
import { characterGadgets, isGadgetWorking } from "./gadgetState.js";
import { SWITCHED_FUNCTION_CONDITIONS, gadgetGrantedConditions } from "./gadgetSkills.js";
import { applyRefinedWiring } from "./refinedWiring.js";
import { ELEMENTAL_WEAPONS, elementCondition, switchElementOff, td, tk } from "./shieldsAndElements.js";

/** The Gunblade guardian every Gadgeteer starts with. */
export function createStarterGadget() {
  return {
    id: "gadget_starter",
    name: "Gunblade guardian",
    functions: ["Tinker's weapon", "Luminescence", "Light folding armor"],
    totalComplexity: 4,
    description: "A forearm-mounted gunblade with a fold-out guard and a ring of glow-crystals: the first gadget every Tinker builds.",
  };
}

const SKILL_TAGS = ["Passive", "Rest", "Fail", "Focus", "Spell"];

/** The type tags a function's description opens with; "Passive" when it names none. */
export function functionTypeTags(description) {
  const opening = String(description ?? "").replace(/^ELEMENTAL WEAPON:\s*/, "").split(":")[0];
  const tags = opening.split(",").map((tag) => tag.trim()).filter((tag) => SKILL_TAGS.includes(tag));
  return tags.length > 0 ? tags : ["Passive"];
}

export const functionSkillId = (gadget, fn) => `gadget_fn_${gadget.id}_${fn.id}`;

// Every function of every gadget is a skill of its own; spent ones stay spent across a rework.
function syncFunctionSkills(skills, gadgets) {
  const existing = new Map(skills.filter((s) => isRecord(s) && s.isGadgetFunction).map((s) => [`${s.gadgetId}|${s.functionId}`, s]));
  const wanted = [];
  for (const gadget of gadgets) {
    for (const fn of gadgetFunctionsOf(gadget)) {
      const old = existing.get(`${gadget.id}|${fn.id}`);
      wanted.push({
        ...(old ?? {}),
        id: old?.id ?? functionSkillId(gadget, fn),
        name: fn.name,
        className: "Tinker",
        description: td(fn.id, fn.description),
        typeTags: functionTypeTags(fn.description),
        origin: "Tinker Gadget",
        exhausted: old?.exhausted === true,
        isGadgetFunction: true,
        gadgetId: gadget.id,
        functionId: fn.id,
      });
    }
  }
  const byKey = new Map(wanted.map((s) => [`${s.gadgetId}|${s.functionId}`, s]));
  const kept = [];
  for (const skill of skills) {
    if (!(isRecord(skill) && skill.isGadgetFunction)) kept.push(skill);
    else if (byKey.has(`${skill.gadgetId}|${skill.functionId}`)) {
      kept.push(byKey.get(`${skill.gadgetId}|${skill.functionId}`));
      byKey.delete(`${skill.gadgetId}|${skill.functionId}`);
    }
  }
  return [...kept, ...byKey.values()];
}

// A gadget with a weapon function attacks with it while worn and deployed.
function gadgetWeaponAttacks(gadget) {
  const base = { isGadgetAttack: true, gadgetId: gadget.id, damageType: "Normal (Silver on Crit)", sourceEquippedItemId: `eq_gadget_${gadget.id}` };
  return [
    { ...base, id: `attack_gadget_${gadget.id}_blade`, name: `${gadget.name} (blade)`, attribute: "STR", isMelee: true, weaponCategory: "one-handed-melee", special: "Tinker's weapon: spring-loaded blade." },
    { ...base, id: `attack_gadget_${gadget.id}_gun`, name: `${gadget.name} (gun)`, attribute: "DEX", isMelee: false, weaponCategory: "one-handed-ranged", special: "Tinker's weapon: range 12 spaces." },
  ];
}

function syncGadgetAttacks(character, gadgets) {
  const attacks = listOf(character.attacks);
  const wanted = new Map();
  for (const gadget of gadgets) {
    if (!isGadgetWorking(gadget) || !gadgetFunctionsOf(gadget).some((fn) => fn.weapon)) continue;
    for (const attack of gadgetWeaponAttacks(gadget)) wanted.set(attack.id, attack);
  }
  const kept = [];
  for (const attack of attacks) {
    if (!(isRecord(attack) && attack.isGadgetAttack && !attack.isVirtualShieldAttack)) kept.push(attack);
    else if (wanted.has(attack.id)) {
      // The element rules own the damage members; keep them until they run.
      const { damageType, elementalDamage, elementalCondition } = attack;
      kept.push({ ...wanted.get(attack.id), damageType, ...(elementalDamage ? { elementalDamage, elementalCondition } : {}) });
      wanted.delete(attack.id);
    }
  }
  const next = { ...character, attacks: [...kept, ...wanted.values()] };
  const ids = new Set(next.attacks.map((a) => a?.id));
  for (const hand of ["mainHandAttackId", "offHandAttackId"]) {
    const token = next[hand];
    if (typeof token === "string" && token.startsWith("attack_gadget_") && !ids.has(token)) delete next[hand];
  }
  return next;
}

// Deployable follows the functions; a gadget that just became deployable starts folded.
function syncDeployable(gadgets) {
  return gadgets.map((gadget) => {
    const { deployable } = gadgetProfile(gadget);
    if (gadget.deployable === deployable && (!deployable || typeof gadget.deployed === "boolean")) return gadget;
    const next = { ...gadget, deployable };
    if (deployable && typeof next.deployed !== "boolean") next.deployed = false;
    if (!deployable) delete next.deployed;
    return next;
  });
}

// A gadget taken off (or folded away) stops its on/off functions and what they granted.
function stopIdleSwitches(character) {
  const gadgets = characterGadgets(character);
  const idle = gadgets.filter((g) => !isGadgetWorking(g) && listOf(g.activeFunctionIds).length > 0);
  if (idle.length === 0) return character;
  const next = { ...character, gadgets: gadgets.map((g) => (idle.includes(g) ? { ...g, activeFunctionIds: [] } : g)) };
  const stopped = new Set(idle.flatMap((g) => g.activeFunctionIds.map((id) => SWITCHED_FUNCTION_CONDITIONS[id]).filter(Boolean)));
  const still = gadgetGrantedConditions(next);
  next.activeConditions = listOf(character.activeConditions).filter((name) => !stopped.has(name) || still.includes(name));
  return next;
}

const SYNCED_MEMBERS = ["gadgets", "inventory", "equippedItems", "skills", "attacks", "activeConditions", "mainHandAttackId", "offHandAttackId"];

/**
 * Brings the character's gadgets and everything they give in step with the gadget rules.
 * @returns {object} the very same record when nothing changed
 */
export function syncTinkerCharacter(character) {
  if (!isRecord(character)) return character;
  const gadgets = syncDeployable(characterGadgets(character));
  const items = syncGadgetItems(listOf(character.inventory), listOf(character.equippedItems), gadgets);
  let next = {
    ...character,
    gadgets,
    inventory: items.inventory,
    equippedItems: items.equippedItems,
    skills: syncFunctionSkills(listOf(character.skills), gadgets),
  };
  next = stopIdleSwitches(next);
  next = syncGadgetAttacks(next, next.gadgets);
  next = tk(next, GADGET_FUNCTIONS);
  next = applyRefinedWiring(next, GADGET_FUNCTIONS);
  const same = SYNCED_MEMBERS.every((key) => JSON.stringify(next[key]) === JSON.stringify(character[key]));
  if (same) return character;
  for (const key of SYNCED_MEMBERS) {
    if (next[key] === undefined) delete next[key];
    else if (JSON.stringify(next[key]) === JSON.stringify(character[key])) next[key] = character[key];
  }
  return next;
}

// ---------------------------------------------------------------------------------------------
// Automatic reactions

const conditionsOf = (character) => listOf(character?.activeConditions).filter((name) => typeof name === "string");

// The ready function skill of a working gadget that carries this function, or null.
function readyReactor(character, functionId) {
  const skills = listOf(character.skills);
  for (const gadget of characterGadgets(character)) {
    if (!isGadgetWorking(gadget) || !gadgetFunctionsOf(gadget).some((fn) => fn.id === functionId)) continue;
    const skill = skills.find((s) => s?.isGadgetFunction && s.gadgetId === gadget.id && s.functionId === functionId && !s.exhausted);
    if (skill) return { gadget, skill };
  }
  return null;
}

function spendReactor(character, skill) {
  return { ...character, skills: listOf(character.skills).map((s) => (s === skill ? { ...s, exhausted: true } : s)) };
}

const INJECTORS = [
  { functionId: "antidote_injector", condition: "Poisoned" },
  { functionId: "serum_injector", condition: "Sickened" },
];

function injectorCures(before, after) {
  let next = after;
  for (const { functionId, condition } of INJECTORS) {
    if (conditionsOf(before).includes(condition) || !conditionsOf(next).includes(condition)) continue;
    const reactor = readyReactor(next, functionId);
    if (!reactor) continue;
    next = spendReactor({ ...next, activeConditions: conditionsOf(next).filter((name) => name !== condition) }, reactor.skill);
    tell(`${reactor.skill.name} (${reactor.gadget.name}): the ${condition} Condition ends at once.`);
  }
  return next;
}

function lifeSparker(before, after) {
  const hpBefore = Number(before?.currentHp);
  const hpAfter = Number(after.currentHp);
  if (!(hpBefore > 0) || !(hpAfter <= 0) || conditionsOf(after).includes("Dead")) return after;
  const reactor = readyReactor(after, "life_sparker");
  if (!reactor) return after;
  tell(`Life sparker (${reactor.gadget.name}): a jolt restarts your heart and you stay up with 1 HP.`);
  return spendReactor({ ...after, currentHp: 1, activeConditions: conditionsOf(after).filter((name) => name !== "Dying") }, reactor.skill);
}

const jetpackRunning = (character) =>
  characterGadgets(character).some((g) => isGadgetWorking(g) && listOf(g.activeFunctionIds).includes("jetpack"));

function switchJetpackOff(character) {
  const next = {
    ...character,
    gadgets: characterGadgets(character).map((g) =>
      listOf(g.activeFunctionIds).includes("jetpack") ? { ...g, activeFunctionIds: g.activeFunctionIds.filter((id) => id !== "jetpack") } : g),
  };
  next.activeConditions = conditionsOf(character).filter((name) => name !== "Flying");
  return next;
}

// Switching the jetpack on costs 1 Focus; with none left it sputters out.
function jetpackFocus(before, after) {
  if (!jetpackRunning(after)) return after;
  if (!jetpackRunning(before)) {
    if (focusOf(after) < 1) {
      tell("Jetpack: you need 1 Focus to switch it on.");
      return switchJetpackOff(after);
    }
    return { ...after, focus: focusOf(after) - 1 };
  }
  if (focusOf(after) <= 0 && focusOf(before) > 0) {
    tell("Jetpack: out of Focus, the thrusters sputter and you glide safely to the ground.");
    return switchJetpackOff(after);
  }
  return after;
}

/**
 * Automatic gadget responses after an update: the jetpack's Focus, the antidote and serum
 * injectors and the life sparker. `after` itself when nothing reacts.
 */
export function automaticGadgetReaction(before, after) {
  if (!isRecord(after) || !isRecord(before) || characterGadgets(after).length === 0) return after;
  let next = jetpackFocus(before, after);
  next = injectorCures(before, next);
  return lifeSparker(before, next);
}

/**
 * Switches off the gadget function whose elemental-weapon or jetpack condition an update
 * removed. `after` itself when nothing was removed.
 */
export function revertElementalDismissed(before, after) {
  if (!isRecord(before) || !isRecord(after)) return after;
  const now = new Set(conditionsOf(after));
  let next = after;
  for (const gadget of characterGadgets(after)) {
    const id = gadget.activeElementalFunction;
    if (ELEMENTAL_WEAPONS[id]) {
      const condition = elementCondition(id, gadget);
      if (conditionsOf(before).includes(condition) && !now.has(condition)) next = switchElementOff(next, gadget.id);
    }
  }
  if (conditionsOf(before).includes("Flying") && !now.has("Flying") && jetpackRunning(next)) {
    next = switchJetpackOff(next);
  }
  return next;
}

