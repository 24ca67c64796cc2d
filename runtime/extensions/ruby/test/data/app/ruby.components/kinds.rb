# Kinds: a component that shows how values arrive and leave.
class Kinds
  def add(a, b)
    a + b
  end

  # The class and inspect text of the argument, e.g. "Integer:1".
  def describe(value)
    "#{value.class}:#{value.inspect}"
  end

  def echo(value)
    value
  end

  # A result of each kind the wrapper converts.
  def result(kind)
    case kind
    when 'true' then true
    when 'false' then false
    when 'int' then 5
    when 'negative' then -70_000
    when 'float' then 2.75
    when 'big' then 2**70
    when 'wide' then 2**62 + 1
    when 'ten billion' then 10_000_000_000
    when 'inexact' then 2**70 + 1
    when 'nul' then "a\0b"
    when 'nil' then nil
    when 'symbol' then :symbol
    when 'text false' then 'false'
    else kind
    end
  end

  def person_name(document)
    name = document.root.elements.to_a.find { |e| e.name == 'name' }
    "#{document.root.name}:#{name && name.text}"
  end

  def make_person(name, age)
    REXML::Document.new("<Person xmlns='http://orvane.test/person'><name>#{name}</name><age>#{age}</age></Person>")
  end

  def not_a_person
    REXML::Document.new('<unknown xmlns="http://orvane.test/nowhere" ')
  end

  def fail_with(message)
    raise ArgumentError, message
  end

  def sleep_for(seconds, _unused = 0)
    sleep(seconds)
    seconds
  end

  private

  def hidden
    'hidden'
  end
end
