# A script with a syntax error.
class Syntax
  def add(a, b
    a +
  end
