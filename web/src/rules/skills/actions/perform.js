// Carrying out one action of a skill's menu. Uses settle at once; tests, attacks and other rolls
// come back as a roll request for the dice roller, dialogs as the dialog to open.
import { askNumbered, confirmWith, tell } from "../../core/ask.js";
import { rollDie } from "../../core/dice.js";
import { focusOf, listOf, ownsSkill } from "../../core/records.js";
import { calculateDefense, newRollId } from "../../core/rulesEngine.js";
import { characterGadgets } from "../../gadgets/gadgetState.js";
import { displayedDefense } from "../../sheet/defense.js";
import { attackForKind, attackList } from "../../items/attacks.js";
import { SHIELD_TOKEN_PREFIX, unequipEntry } from "../../items/equipping.js";
import { removeUnits } from "../../items/inventory.js";
import { isWildShapeActive } from "../../items/itemEffects.js";
import { isShadowboltAvailable } from "../doomsayer.js";
import { summonArmy } from "../armyOfOne.js";
import { NOT_ENOUGH_FOCUS, skillDisplayName, WILD_SHAPE_REFUSAL } from "../skillTest.js";
import { healSelf, markSkills, withConditions } from "../skillUse.js";
import { actionDisabledReason } from "./disabled.js";
import { useGadgetFunction } from "./magineerUse.js";
import { usePoisonDose } from "../exhaustBox.js";
import { performGadgetAction, sacrificeGadget as dismantleSacrificed } from "../../gadgets/gadgetActions.js";
import { getEffectiveAttributes } from "../../items/itemEffects.js";
import { monkFocusEffect } from "../monk.js";
import { monkDragonChoice } from "../monkRolls.js";
import { pickEvenfall, toggleWarlock, useBloodTap } from "../warlock.js";

export const ACTION_TEXTS = Object.freeze({
  doomsayer: "Doomsayer cannot be used while Shadowbolt is Exhausted or unavailable.",
  noGadgets: "You have no gadgets to sacrifice.",
  gadgetQuestion: "Which gadget do you want to sacrifice?",
  invalidGadget: "Invalid gadget selection.",
  sacrificeGadget: (name) => `Sacrifice and destroy ${name} to prevent all damage and effects of the incoming attack?`,
  gadgetDestroyed: (name) => `${name} was destroyed, preventing damage and effects from the incoming attack.`,
  wildShapeFocus: "You need 1 Focus to transform.",
  regenerating: "Regenerating is already active. Life unbound was not used and no Focus was spent.",
  invisible: "This character already has the Invisible Condition. Shadowblend was not used and no Focus was spent.",
  blindfight: "You have the Truesight Condition for melee combat purposes until the end of your next activation.",
  noShield: "No shield equipped in the offhand.",
  destroyShield: (name) => `Destroy the equipped shield: ${name}?`,
  noDefense: "Your Defense is 0: there is no Defense roll to reroll.",
  invokeSelf: "Use Invoke winds on yourself? Click Cancel for another target.",
  confidence: "Remember to apply Advantage to your next test.",
  inspire: "Remember to apply Advantage to your next offensive test (you and your allies).",
  aria: "\nAria of valor: You and all living allies recover 2 HP.",
  noAttack: (kind) => `No ${kind} attack available.`,
  targetReady: (name) => `${name} is not exhausted.`,
});

const spend = (character, cost) => ({ ...character, focus: focusOf(character) - cost });
const setExhausted = (character, skill, exhausted = true) => markSkills(character, { [skill.id]: exhausted });
const done = (character, extra = {}) => ({ character, ...extra });
const refuse = (message) => {
  tell(message);
  return null;
};

function dieEntry(label, die, details, extra = {}) {
  return { id: newRollId(), timestamp: Date.now(), dieType: "d6", label, roll1: die, total: die, details, ...extra };
}

function sacrificeGadget(character) {
  const gadgets = characterGadgets(character);
  if (gadgets.length === 0) return refuse(ACTION_TEXTS.noGadgets);
  const selected = askNumbered(ACTION_TEXTS.gadgetQuestion, gadgets, { label: (g) => g.name || "Gadget", invalid: ACTION_TEXTS.invalidGadget });
  if (!selected || !confirmWith(ACTION_TEXTS.sacrificeGadget(selected.name))) return null;
  const next = dismantleSacrificed(character, selected.id);
  tell(ACTION_TEXTS.gadgetDestroyed(selected.name));
  return done(next);
}

// The shield goes for good: off the body, out of the pack, out of the off hand.
function sacrificeShield(character) {
  const token = character.offHandAttackId;
  const id = typeof token === "string" && token.startsWith(SHIELD_TOKEN_PREFIX) ? token.slice(SHIELD_TOKEN_PREFIX.length) : null;
  const shield = id ? listOf(character.equippedItems).find((entry) => entry?.id === id) : null;
  if (!shield) return refuse(ACTION_TEXTS.noShield);
  if (!confirmWith(ACTION_TEXTS.destroyShield(shield.name))) return null;
  let next = unequipEntry(character, shield.id);
  delete next.offHandAttackId;
  if (shield.inventoryItemId) next = removeUnits(next, shield.inventoryItemId, 1) ?? next;
  return done({ ...next, defense: calculateDefense(next).score });
}

function fieldDressings(character, skill) {
  const die = rollDie(6);
  const roll = dieEntry("Field dressings (1d6 HP)", die, `Recovered ${die} HP.`, { healingAmount: die });
  return done(setExhausted(healSelf(character, die), skill), { rolls: [roll], openDiceRoller: true, sound: true });
}

function shadowsting(character, action) {
  const die = rollDie(6);
  const roll = dieEntry("Shadowsting (1d6 Chaos damage)", die, `Inflict ${die} Chaos damage.`, { damageTotal: die, damageType: "Chaos" });
  return done(spend(character, action.c), { rolls: [roll], openDiceRoller: true, sound: true });
}

function rechargeOther(character, action) {
  const wanted = String(action.t).toLowerCase();
  const target = listOf(character.skills).find((s) => String(s?.name ?? "").toLowerCase() === wanted && s.exhausted === true);
  if (!target) return refuse(ACTION_TEXTS.targetReady(action.t));
  return done(setExhausted(spend(character, action.c), target, false));
}

// Uses that settle at once by the skill's name; undefined for the rest.
function namedUse(character, skill, action, ctx) {
  switch (skill.name) {
    case "Gadget sacrifice": return sacrificeGadget(character);
    case "Battle surgery": return { dialog: "battleSurgery" };
    case "Flesh implant": return { dialog: "fleshImplant" };
    case "Wild shape": return focusOf(character) < 1 ? refuse(ACTION_TEXTS.wildShapeFocus) : { dialog: "wildShape" };
    case "Army of one": {
      const next = summonArmy(character, skill, action);
      return next ? done(next) : null;
    }
    case "Regrowth": return { toggle: true };
    case "Life unbound":
      if (listOf(character.activeConditions).includes("Regenerating")) return refuse(ACTION_TEXTS.regenerating);
      return done(withConditions(spend(character, action.c), "Regenerating"));
    case "Shadowblend":
      if (listOf(character.activeConditions).includes("Invisible")) return refuse(ACTION_TEXTS.invisible);
      return done(withConditions(spend(character, action.c), "Invisible"));
    case "Bloodthirsty": return done(healSelf(character, 1));
    case "Berserk": return done(withConditions(character, "Enraged"));
    case "Blindfight":
      tell(ACTION_TEXTS.blindfight);
      return done(spend(character, action.c));
    case "Field dressings": return fieldDressings(character, skill);
    case "Shield mastery": return sacrificeShield(character);
    case "Blood tap": {
      const rolls = [];
      const next = useBloodTap(character, skill, (entry) => rolls.push(entry));
      // Its d6 of damage is shown like the other rolled uses.
      return next ? done(next, { rolls, openDiceRoller: true, sound: true }) : null;
    }
    case "Sacrifice": {
      const rolls = [];
      const effective = ctx.effective ?? getEffectiveAttributes(character).effective;
      const next = toggleWarlock(character, skill, effective, (entry) => rolls.push(entry));
      return next ? done(spend(next, action.c), { rolls }) : null;
    }
    case "Shadowsting": return shadowsting(character, action);
    case "Invoke winds":
      if (action.l !== "Levitating" && action.l !== "Flying") return undefined;
      return done(confirmWith(ACTION_TEXTS.invokeSelf) ? withConditions(spend(character, action.c), action.l) : spend(character, action.c));
    case "Magic sight": return done(withConditions(spend(character, action.c), action.l));
    case "Resistance to damage": {
      const types = listOf(character.resistanceDamageTypes);
      const next = withConditions(spend(character, action.c), "Resistant to Damage");
      return done({ ...next, resistanceDamageTypes: types.includes(action.l) ? types : [...types, action.l] });
    }
    case "Confidence":
      tell(ACTION_TEXTS.confidence);
      return done(setExhausted({ ...character, focus: Math.min(6, focusOf(character) + 1) }, skill));
    default: return undefined;
  }
}

// Any other use: the Focus, the exhaustion of a "Rest" skill, Inspire's reminder.
function plainUse(character, skill, action) {
  let next = spend(character, action.c);
  if (listOf(skill.typeTags).includes("Rest") && action.l !== "Critical effect") next = setExhausted(next, skill);
  if (skill.name === "Inspire") {
    let message = ACTION_TEXTS.inspire;
    if (ownsSkill(character, "Aria of valor")) {
      next = healSelf(next, 2);
      message += ACTION_TEXTS.aria;
    }
    tell(message);
  } else if (next.focus === focusOf(character) && next.skills === character.skills) {
    tell(`${skillDisplayName(skill)}: ${action.l}.`);
  }
  return done(next);
}

function testRequest(character, skill, action, mode) {
  const request = { kind: "test", attribute: action.a, mode, cost: action.c };
  if (action.l !== "Test") request.option = action.l;
  if (skill.name === "Dragon wave") {
    const element = monkDragonChoice(action.c);
    if (!element) return null;
    request.dragonElement = element;
  }
  if (skill.name === "Blood funnel") {
    const follower = pickEvenfall(character);
    if (!follower) return null;
    request.followerId = follower.id;
  }
  return { request };
}

function attackRequest(character, skill, action, mode) {
  const attack = action.o ? attackList(character).find((a) => a.id === action.o.attackId) : attackForKind(character, action.r);
  if (!attack) return refuse(ACTION_TEXTS.noAttack(action.r));
  const source = skill.name + (action.o?.source ? ` + ${action.o.source}` : "");
  return { request: { kind: "attack", attackId: attack.id, mode, cost: action.c, source } };
}

/**
 * Carries out one action of a skill's menu.
 * @param {object} character
 * @param {object} skill the skill entry
 * @param {object} action one of its menu actions
 * @param {string} [mode] "disadvantage", "normal" or "advantage" for tests and attacks
 * @param {{effective?: object}} [ctx] the player's effective attributes, when the caller has them
 * @returns {object|null} null when nothing happens (the player was told why or cancelled); else
 *   any of `character` (to save), `rolls` (for the log), `openDiceRoller`, `sound`, `request`
 *   (a roll for the dice roller), `dialog` (a dialog to open) and `toggle` (use the exhaust box)
 */
export function performSkillAction(character, skill, action, mode = "normal", ctx = {}) {
  if (isWildShapeActive(character)) return refuse(WILD_SHAPE_REFUSAL);
  const reason = actionDisabledReason(character, skill, action);
  // An exhausted Army of one says so in its own words.
  if (reason && !(skill.name === "Army of one" && skill.exhausted === true)) return refuse(reason);
  if (skill.name === "Doomsayer" && !isShadowboltAvailable(character)) return refuse(ACTION_TEXTS.doomsayer);
  // Transforming says what it needs in its own words before the general refusal.
  if (skill.name === "Wild shape" && focusOf(character) < 1) return refuse(ACTION_TEXTS.wildShapeFocus);
  if (skill.name !== "Army of one" && action.c > focusOf(character)) return refuse(NOT_ENOUGH_FOCUS);

  if (skill.isGadgetFunction && (skill.functionId === "arcane_battery" || skill.functionId === "dart_amplifier")) {
    const next = useGadgetFunction(character, skill, action);
    return next ? done(next) : null;
  }
  if (skill.isGadgetFunction) {
    // The gadget rolls its own tests (with what the function adds) in the button's mode.
    const next = performGadgetAction(character, skill, action, { ...ctx, mode });
    if (next !== undefined) return next ? done(next, action.k === "test" ? { sound: true } : {}) : null;
  }
  if (skill.name === "Play dead" && ownsSkill(character, "Dramatic fall")) return done(setExhausted(character, skill));
  if (["Elemental aura", "Third eye", "Voice of the heart"].includes(skill.name)) {
    const next = monkFocusEffect(character, skill, action, action.c);
    if (next) return done(next);
  }
  switch (action.k) {
    case "test": return testRequest(character, skill, action, mode);
    case "attack": return attackRequest(character, skill, action, mode);
    case "tn": return { request: { kind: "tn", tn: action.tn, mode, cost: action.c, mechling: skill.name === "Divine Mechling" } };
    case "defense":
      if (displayedDefense(character).score <= 0) return refuse(ACTION_TEXTS.noDefense);
      return { character: spend(character, action.c), request: { kind: "defense" } };
    case "vibrating": return { request: { kind: "vibrating", action } };
    case "recharge": return done(setExhausted(spend(character, action.c), skill, false));
    case "rechargeOther": return rechargeOther(character, action);
    // The same use as ticking the skill's exhaust box.
    case "box": return { toggle: true };
    case "dose": {
      const next = usePoisonDose(character, skill);
      return next ? done(next) : null;
    }
    default: {
      const named = namedUse(character, skill, action, ctx);
      return named !== undefined ? named : plainUse(character, skill, action);
    }
  }
}
