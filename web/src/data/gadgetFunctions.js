// The functions a Tinker can build into a gadget. Each "… Functions" skill unlocks the functions
// whose associatedSkillId is its template id; the starter gadget's functions come with
// Gadgeteer. Complexity is what a function adds to its gadget's total (a mode's complexity
// replaces it). Descriptions open with how the function is used: its tags, its timing and,
// where it rolls, the attribute.

function fn(id, name, associatedSkillId, complexity, description, extra = {}) {
  const record = { id, name, associatedSkillId, complexity, description, ...extra };
  if (record.modes) record.modes = Object.freeze(record.modes.map((mode) => Object.freeze({ ...mode })));
  return Object.freeze(record);
}

function elementalWeapon(id, name, skillId, element, condition) {
  return fn(id, name, skillId, 2, elementalWeaponText(element, condition), { deployable: true, element, condition });
}

function jet(id, name, skillId, element, condition, note) {
  return fn(id, name, skillId, 2, jetText(element, condition, note), { element, condition, jet: true });
}

/** The rule of an elemental weapon function. */
export function elementalWeaponText(element, condition) {
  return `ELEMENTAL WEAPON: Rest, Instant on/off: damage becomes Normal/${element}; +1 damage on hit, +2 on critical; inflicts ${condition} on critical unless Immune to ${element}; 1 min.`;
}

/** The rule of a jet function, followed by its own short note. */
export function jetText(element, condition, note) {
  return `Fail, Action, DEX: target a nonadjacent creature; on success deal ${element} damage equal to the roll; on critical inflict ${condition} unless Immune to ${element}. ${note}`;
}

export const GADGET_FUNCTIONS = Object.freeze([
  // Starter gadget ("Gunblade guardian"): every Gadgeteer knows these.
  fn("tinkers_weapon", "Tinker's weapon", "tinker_gadgeteer", 2,
    "Passive, Equip: a spring-loaded blade folds out of the gadget and its grip hides a short-barrelled gun. While the gadget is worn and deployed you can attack with it as a one-handed melee weapon or as a one-handed ranged weapon with a range of 12 spaces; both deal Normal damage (Silver on a critical).",
    { deployable: true, weapon: true }),
  fn("luminescence", "Luminescence", "tinker_gadgeteer", 1,
    "Instant on/off: a ring of glow-crystals lights everything within 6 spaces like a torch. In Flare mode it can also release a blinding flash once per rest: creatures adjacent to you that fail to look away are Blinded until the end of their next activation.",
    { modes: [{ name: "Lantern", complexity: 1 }, { name: "Flare", complexity: 2 }] }),
  fn("light_folding_armor", "Light folding armor", "tinker_gadgeteer", 1,
    "Passive, Equip: thin plates unfold from the gadget over your chest and shoulders, giving Defense 1 while the gadget is worn and deployed. It weighs almost nothing and folds away in a moment.",
    { equippable: true, deployable: true, defenseValue: 1, equipEffect: "Light folding armor: Defense 1" }),

  fn("repellent_field", "Repellent field", "tinker_anti_annoyance", 2,
    "Rest, Action: the gadget emits a whine that insects, vermin and swarms cannot bear. For 3 rounds no such creature will enter or stay within 3 spaces of you."),
  fn("pest_zapper", "Pest zapper", "tinker_anti_annoyance", 1,
    "Passive: a fine electric grid kills biting insects before they reach you. You rest undisturbed in swamps and jungles and never catch diseases carried by insects."),

  fn("spell_dampener", "Spell dampener", "tinker_anti_magic", 3,
    "Rest, Reaction: when a spell targets you, the dampener drinks part of its power. The caster's test for that spell is rolled with disadvantage."),
  fn("rune_scanner", "Rune scanner", "tinker_anti_magic", 1,
    "Passive: a dial twitches when magic is near. You notice enchanted objects, magical traps and lingering spells within 6 spaces, though not what they do."),

  fn("shrapnel_burst", "Shrapnel burst", "tinker_area", 2,
    "Fail, Action, DEX: the gadget bursts in a ring of spinning blades. On a success every creature adjacent to you takes True damage equal to half the roll, rounded up."),
  fn("shockwave_plate", "Shockwave plate", "tinker_area", 3,
    "Rest, Action: slam the plate into the ground. Every other creature within 2 spaces takes 1 True damage and is knocked Prone."),

  fn("folding_shield", "Folding shield", "tinker_defensive", 2,
    "Passive, Equip: the gadget unfolds into a shield on your arm while it is worn and deployed: Defense 1, and while you also wear armor a Defense roll of 1 negates all damage. Held in your off hand, it also carries the Defense of the gadget's other protective functions.",
    { equippable: true, deployable: true }),
  fn("reinforced_plating", "Reinforced plating", "tinker_defensive", 2,
    "Passive, Equip: riveted plates cover the gadget and its wearer while it is worn and deployed: Defense 2 as Light plating, or Defense 3 as Heavy plating, which costs 1 more complexity.",
    {
      equippable: true,
      deployable: true,
      defenseValue: 2,
      equipEffect: "Reinforced plating: Defense 2",
      modes: [
        { name: "Light plating", complexity: 2, equippable: true, defenseValue: 2, equipEffect: "Reinforced plating: Defense 2" },
        { name: "Heavy plating", complexity: 3, equippable: true, defenseValue: 3, equipEffect: "Reinforced plating: Defense 3" },
      ],
    }),

  elementalWeapon("corrosive_weapon", "Corrosive weapon", "tinker_elemental_acid", "Acid", "Corroding"),
  jet("acid_jet", "Acid jet", "tinker_elemental_acid", "Acid", "Corroding",
    "A pressurised tank sprays a hissing stream of acid up to 8 spaces."),
  elementalWeapon("freezing_weapon", "Freezing weapon", "tinker_elemental_cold", "Cold", "Blocked"),
  jet("froster", "Froster", "tinker_elemental_cold", "Cold", "Blocked",
    "A frost coil blasts a cone of freezing mist that rimes the target in ice."),
  elementalWeapon("flaming_weapon", "Flaming weapon", "tinker_elemental_fire", "Fire", "Burning"),
  jet("flamethrower", "Flamethrower", "tinker_elemental_fire", "Fire", "Burning",
    "A nozzle spits a roaring tongue of burning oil; keep it away from your own supplies."),
  elementalWeapon("shocking_weapon", "Shocking weapon", "tinker_elemental_lightning", "Lightning", "Shocked"),
  jet("electrojolt", "Electrojolt", "tinker_elemental_lightning", "Lightning", "Shocked",
    "Two copper prongs hurl a crackling arc of lightning."),

  fn("panic", "Panic emitter", "tinker_emotionductive", 2,
    "Fail, Action, CHA: a pulse of dread-inducing sound hits one creature within 8 spaces. On a success it becomes Frightened, or Panicked on a critical."),
  fn("n_rage", "N-rage pulse", "tinker_emotionductive", 2,
    "Fail, Action, CHA: a red pulse floods one creature within 8 spaces with fury. On a success it becomes Enraged and attacks the nearest creature, friend or foe."),
  fn("confidence_wave", "Confidence wave", "tinker_emotionductive", 2,
    "Fail, Action, CHA: a warm hum makes one creature within 8 spaces trust you. On a success it becomes Charmed."),

  fn("jetpack", "Jetpack", "tinker_evasive", 3,
    "Instant on/off: twin thrusters lift you into the air and you gain the Flying Condition while they run. Switching them on costs 1 Focus; when your Focus runs out they sputter and you glide safely to the ground."),
  fn("spring_heels", "Spring heels", "tinker_evasive", 1,
    "Passive: coiled springs in your boots let you leap up to 4 spaces high or 8 spaces across as your Movement, and you take no damage from falls of up to 10 spaces."),

  fn("quick_setting_glue", "Quick-setting glue", "tinker_impairing", 2,
    "Fail, Action, DEX: a glob of glue hardens on contact with one creature within 6 spaces. On a success it becomes Entangled."),
  fn("bola_launcher", "Bola launcher", "tinker_impairing", 1,
    "Fail, Action, DEX: weighted cords whirl around the legs of one creature within 8 spaces. On a success it is knocked Prone."),

  fn("antidote_injector", "Antidote injector", "tinker_life_saving", 2,
    "Rest, Reaction: the moment you become Poisoned, a needle injects an antidote and the condition ends. The injector is then empty until you refill it during a rest."),
  fn("serum_injector", "Serum injector", "tinker_life_saving", 2,
    "Rest, Reaction: the moment you become Sickened, a needle injects a settling serum and the condition ends. The injector is then empty until you refill it during a rest."),
  fn("life_sparker", "Life sparker", "tinker_life_saving", 3,
    "Rest, Reaction: when you drop to 0 HP, a jolt from the sparker restarts your heart and you stay on your feet with 1 HP. It then needs a rest to recharge."),

  fn("compact_storage", "Compact storage", "tinker_logistics", 1,
    "Passive: a nest of folding compartments holds up to ten items of your choice as if they weighed nothing, so they never count towards becoming Encumbered."),
  fn("field_kitchen", "Field kitchen", "tinker_logistics", 1,
    "Passive: a folding stove, kettle and water filter. During a rest you can cook hot meals and purify water for the whole party, even in the wilderness."),

  fn("chainsaw_arm", "Chainsaw arm", "tinker_lumberjack", 2,
    "Fail, Action, STR: a roaring chain blade bites into an adjacent creature or object. On a success it deals Normal damage equal to the roll."),
  fn("tree_feller", "Tree feller", "tinker_lumberjack", 1,
    "Passive: a spinning saw fells a tree, smashes a wooden door or cuts a log bridge in a single activation."),

  fn("unstable_core", "Unstable core", "tinker_mad_genius", 3,
    "Rest, Action: overload the gadget's core. Roll a d6: every creature within 2 spaces, you included, takes that much True damage."),
  fn("improbability_engine", "Improbability engine", "tinker_mad_genius", 2,
    "Rest, Instant: reality hiccups. Reroll one die you have just rolled and keep the second result, even if it is worse."),

  fn("magnetic_grip", "Magnetic grip", "tinker_magnetic", 1,
    "Passive: magnets in your boots and gloves let you walk on metal walls and ceilings, and no one can knock a metal weapon out of your hand."),
  fn("magnet_pulse", "Magnet pulse", "tinker_magnetic", 2,
    "Fail, Action, STR: a magnetic pulse tugs at one creature within 6 spaces. On a success you pull a metal weapon or shield out of its grip and into your free hand."),

  fn("explosive_mine", "Explosive mine", "tinker_mine", 2,
    "Rest, Action: plant a mine in an adjacent space. The first creature to step there, or you on command, sets it off: every creature within 1 space takes Fire damage equal to a d6 roll."),
  fn("tripwire_mine", "Tripwire mine", "tinker_mine", 1,
    "Rest, Action: stretch a tripwire charge across a passage. The first creature to cross it takes 1 Fire damage and is knocked Prone."),

  fn("mist_image", "Mist image", "tinker_optical", 2,
    "Rest, Action: the gadget projects three misty images of you. When an attack would hit you, roll a d6: on 4 or more it strikes an image instead and that image vanishes. The images last until all are gone or the scene ends."),
  fn("telescopic_lens", "Telescopic lens", "tinker_optical", 1,
    "Passive: a folding lens lets you see clearly up to a mile away and read faces and banners at long range."),

  fn("night_goggles", "Night goggles", "tinker_perception", 1,
    "Instant on/off: green-glowing lenses give you the Darkvision Condition while the gadget is worn and deployed."),
  fn("echo_sounder", "Echo sounder", "tinker_perception", 2,
    "Instant on/off: soft clicks map the shape of rooms and every moving creature within 12 spaces, through darkness, smoke and fog."),

  fn("blink_gate", "Blink gate", "tinker_portal", 3,
    "Rest, Action: open two linked portals up to 12 spaces apart. Until the start of your next activation any creature can step in at one and out at the other."),
  fn("pocket_portal", "Pocket portal", "tinker_portal", 2,
    "Passive: store one object up to the size of a chest in a pocket of folded space and take it out again as an Action."),

  fn("plasma_cutter", "Plasma cutter", "tinker_power", 2,
    "Fail, Action, STR: a white-hot blade of plasma slices an adjacent creature or object. On a success it deals Silver/Fire damage equal to the roll."),
  fn("power_hammer", "Power hammer", "tinker_power", 3,
    "Rest, Action: a piston-driven hammer strikes an adjacent creature for Silver/Fire damage equal to a d6 roll plus 2, and breaks any lock, chain or door it hits."),

  fn("lock_breaker", "Lock breaker", "tinker_special_ops", 1,
    "Passive: a set of picks, probes and tension springs that opens ordinary mechanical locks in a minute."),
  fn("gas_grenade", "Gas grenade", "tinker_special_ops", 2,
    "Rest, Action: throw a canister up to 8 spaces. Creatures within 1 space of where it lands become Sickened unless they hold their breath in time."),

  fn("silent_gears", "Silent gears", "tinker_sneaky", 1,
    "Passive: oiled, felt-lined gears muffle every sound you make. You have advantage on tests to sneak past or hide from creatures that rely on hearing."),
  fn("chameleon_cloak", "Chameleon cloak", "tinker_sneaky", 2,
    "Rest, Action: the cloak takes on the colours and shadows around you. You gain the Invisible Condition until you move more than 2 spaces, attack or cast a spell."),
  fn("whisper_drill", "Whisper drill", "tinker_sneaky", 1,
    "Passive: a tiny whirring drill bores a spy hole through a door or wall in a few quiet minutes, or opens a simple lock without a sound."),

  fn("thunder_horn", "Thunder horn", "tinker_sound", 2,
    "Fail, Action, CON: a deafening blast fills a cone 3 spaces long. On a success every creature in it becomes Deafened."),
  fn("voice_box", "Voice box", "tinker_sound", 1,
    "Passive: records up to a minute of sound and plays it back, or throws your voice from any point within 12 spaces."),

  fn("clockwork_decoy", "Clockwork decoy", "tinker_tricky", 1,
    "Rest, Action: a clockwork figure that looks and sounds like you from afar springs out and walks away. Enemies that do not see through the trick follow or attack it instead of you."),
  fn("spring_trap", "Spring trap", "tinker_tricky", 1,
    "Rest, Action: set a hidden spring snare in an adjacent space. The first creature to step into it becomes Blocked."),
  fn("smoke_puff", "Smoke puff", "tinker_tricky", 2,
    "Rest, Action: a thick cloud of smoke fills every space within 2 of you for 3 rounds. Creatures inside have Cover against ranged attacks from outside it, and no one can see through it."),

  fn("gust_fan", "Gust fan", "tinker_turbine", 1,
    "Rest, Action: a blast of wind along a line 4 spaces long puts out flames, blows away smoke and gas and pushes small creatures 2 spaces back."),
  fn("hover_rotor", "Hover rotor", "tinker_turbine", 2,
    "Instant on/off: a humming rotor lifts you gently off the ground and you gain the Levitating Condition while it runs."),

  fn("multitool", "Multitool", "tinker_utility", 1,
    "Passive: hundreds of folding tools in one handle. You have advantage on tests to repair, dismantle or open mechanisms."),
  fn("rope_launcher", "Rope launcher", "tinker_utility", 1,
    "Action: fire a grappling line up to 12 spaces. It anchors in stone or wood and holds the weight of three people; winding it back reels you in as your Movement."),
  fn("pocket_forge", "Pocket forge", "tinker_utility", 2,
    "Passive: a tiny furnace that heats, welds and cuts metal. During a rest you can mend a broken weapon, shield or piece of armor."),

  fn("wonder_box", "Wonder box", "tinker_wonder", 2,
    "Rest, Action: open the box and roll a d6 to see what springs out. 1: a harmless cloud of confetti. 2: a healing mist, you and adjacent allies recover 1 HP. 3: a flash, adjacent enemies are Blinded until the end of their next activation. 4: a gust, adjacent creatures are knocked Prone. 5: clockwork bees, each adjacent enemy takes 1 True damage. 6: choose any of the above."),
  fn("music_box", "Marvellous music box", "tinker_wonder", 1,
    "Instant on/off: a tinkling tune that soothes beasts. While it plays, animals do not attack you or your allies unless they are attacked first."),

  // Unlocked by the Magineer's abilities, not by a Tinker skill.
  fn("arcane_battery", "Arcane battery", null, 0,
    "Rest, Action: while the gadget is worn and deployed, the battery's stored magic recharges one of your exhausted Wizard skills.",
    { unlockedByAbility: "Arcane battery" }),
  fn("dart_amplifier", "Dart amplifier", null, 0,
    "Passive: while the gadget is worn and deployed, a critical Magic dart can be amplified for 1 Focus to deal triple damage.",
    { unlockedByAbility: "Dart amplifier" }),
]);

const FUNCTIONS_BY_ID = new Map(GADGET_FUNCTIONS.map((record) => [record.id, record]));

/** The function with that id, or undefined. */
export function findGadgetFunction(id, functions = GADGET_FUNCTIONS) {
  if (functions === GADGET_FUNCTIONS) return FUNCTIONS_BY_ID.get(id);
  return (functions ?? []).find((record) => record?.id === id);
}

/** True when a gadget's stored function name refers to that function ("Name" or "Name (…)"). */
export function functionNameMatches(storedName, functionName) {
  if (typeof storedName !== "string" || typeof functionName !== "string" || functionName === "") return false;
  return storedName === functionName || storedName.startsWith(`${functionName} (`);
}

/** The first function a stored name refers to, or undefined. */
export function findGadgetFunctionByName(storedName, functions = GADGET_FUNCTIONS) {
  return (functions ?? []).find((record) => functionNameMatches(storedName, record?.name));
}

/** The functions a Tinker skill unlocks, by the skill's template id. */
export function gadgetFunctionsForSkill(skillTemplateId, functions = GADGET_FUNCTIONS) {
  return (functions ?? []).filter((record) => record?.associatedSkillId === skillTemplateId);
}
